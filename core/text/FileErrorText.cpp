#include "text/FileErrorText.h"

#include "text/Quoting.h"

namespace talvek {

std::string FileErrorText(std::error_code error) {
  const std::error_condition condition = error.default_error_condition();
  if (condition == std::errc::no_such_file_or_directory) return "файл или папка не существует";
  if (condition == std::errc::not_a_directory) return "в пути есть файл вместо папки";
  if (condition == std::errc::permission_denied || condition == std::errc::operation_not_permitted)
    return "доступ запрещён";
  if (condition == std::errc::read_only_file_system) return "диск открыт только для чтения";
  if (condition == std::errc::no_space_on_device) return "диск переполнен";
  if (condition == std::errc::file_too_large) return "превышен допустимый размер файла";
  if (condition == std::errc::is_a_directory) return "это папка, а не файл";
  if (condition == std::errc::filename_too_long) return "слишком длинное имя файла";
  if (condition == std::errc::no_such_device) return "это не обычный файл";
  if (condition == std::errc::too_many_symbolic_link_levels) return "символические ссылки образуют петлю";
  if (condition == std::errc::io_error) return "ошибка ввода-вывода";
  if (condition == std::errc::bad_file_descriptor) return "файл не открыт";
  if (condition == std::errc::interrupted) return "операция прервана";
  if (condition == std::errc::broken_pipe) return "вывод закрыт (читавшая его программа завершилась)";
  return error.message();
}

namespace {

std::string FailureText(const char* verb, const std::filesystem::path& file, const std::string& cause) {
  return std::string("Не удалось ") + verb + " файл " + Quoted(file) + ": " + cause + ".";
}

}  // namespace

std::string OpenFailureText(const std::filesystem::path& file, std::error_code error) {
  return FailureText("открыть", file, FileErrorText(error));
}

std::string ReadFailureText(const std::filesystem::path& file, std::error_code error) {
  return FailureText("прочитать", file, FileErrorText(error));
}

std::string SaveFailureText(const std::filesystem::path& file, std::error_code error) {
  return FailureText("сохранить", file, FileErrorText(error));
}

std::string SaveFailureText(const std::filesystem::path& file, const std::string& cause) {
  return FailureText("сохранить", file, cause);
}

std::string InterruptedSaveText(const std::filesystem::path& file) {
  return "Сохранение прервано: файл " + Quoted(file) + " записан не до конца и повреждён; сохраните его снова.";
}

}  // namespace talvek

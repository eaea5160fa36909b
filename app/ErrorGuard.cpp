#include "app/ErrorGuard.h"

#include <QString>
#include <exception>

#include "app/Messages.h"

namespace talvek {

void RunGuarded(QWidget* window, const std::function<void()>& handler) {
  try {
    handler();
  } catch (const std::exception& error) {
    ShowErrorBox(window, QString::fromUtf8(error.what()));
  } catch (...) {
    ShowErrorBox(window, QStringLiteral("Непредвиденная ошибка."));
  }
}

}  // namespace talvek

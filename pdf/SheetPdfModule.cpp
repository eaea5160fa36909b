#include "pdf/SheetPdfModule.h"

#include <QGuiApplication>
#include <cstdio>
#include <exception>
#include <optional>
#include <string>
#include <type_traits>

#include "pdf/PrintSheetPdf.h"

extern "C" Q_DECL_EXPORT bool TalvekSheetPdf(const talvek::PrintSheet& sheet, void* context,
                                             void (*take)(void* context, const char* bytes, std::size_t size)) {
  static_assert(std::is_same_v<decltype(TalvekSheetPdf), talvek::SheetPdfEntry>);
  try {
    // The fonts need an application; a tool has none and no display. It lives for this one
    // sheet, so that it is gone, with what it holds, before the process ends.
    std::optional<QGuiApplication> application;
    if (QGuiApplication::instance() == nullptr) {
      // Qt's notes about a session without a desktop mean nothing to the tool's user.
      qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& message) {
        if (type == QtCriticalMsg || type == QtFatalMsg) std::fprintf(stderr, "%s\n", qPrintable(message));
      });
      static int argc = 3;
      static char program[] = "talvek", option[] = "-platform", platform[] = "offscreen";
      static char* argv[] = {program, option, platform, nullptr};
      application.emplace(argc, argv);
    }
    const std::string pdf = talvek::PrintSheetPdf(sheet);
    take(context, pdf.data(), pdf.size());
    return true;
  } catch (const std::exception& error) {
    const std::string message = error.what();
    take(context, message.data(), message.size());
    return false;
  }
}

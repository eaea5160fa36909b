#include "app/ErrorGuard.h"

#include <QString>
#include <exception>

#include "app/Messages.h"
#include "text/FailureText.h"

namespace talvek {

void RunGuarded(QWidget* window, const std::function<void()>& handler) {
  try {
    handler();
  } catch (...) {
    ShowErrorBox(window, QString::fromStdString(FailureText(std::current_exception())));
  }
}

}  // namespace talvek

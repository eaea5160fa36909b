#pragma once

#include <functional>

class QWidget;

namespace talvek {

// Runs one event handler of `window`. What it throws ends the handler and is shown in
// the error box; the window stays as the handler left it. Qt must never see the exception.
void RunGuarded(QWidget* window, const std::function<void()>& handler);

}  // namespace talvek

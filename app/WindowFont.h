#pragma once

class QWidget;

namespace talvek {

// The window's layout asks for "MS Sans Serif", which few systems still have: map it to
// the metric-close sans fonts with Cyrillic that they do have.
void SubstituteWindowFont();

// Qt's own dialogs and message boxes take the application's font, which on a minimal system
// can resolve to a monospace one: give them, and the whole application, the window's font.
void ShareWindowFont(const QWidget& window);

}  // namespace talvek

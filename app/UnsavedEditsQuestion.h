#pragma once

class QWidget;

namespace talvek {

enum class UnsavedEditsAnswer { Save, Discard, Cancel };

// Asks, before the puzzle in view gives way, what becomes of the maker's edits not yet saved.
UnsavedEditsAnswer AskAboutUnsavedEdits(QWidget* parent);

}  // namespace talvek

#pragma once

namespace talvek {

// The window's layout asks for "MS Sans Serif", which few systems still have: map it to
// the metric-close sans fonts with Cyrillic that they do have.
void SubstituteWindowFont();

}  // namespace talvek

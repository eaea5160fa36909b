#pragma once

namespace talvek::platform {

// How many processors this process may run on (its affinity, not the machine's total), at least 1.
unsigned UsableCores();

}  // namespace talvek::platform

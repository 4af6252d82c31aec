#include "engine/base/SanitizerDefaults.h"

// Leaks that belong to system libraries, not to us: SDL's desktop integration
// keeps a D-Bus connection buffer for the whole process, and Mesa keeps a few
// driver allocations. Compiled into every test program (a static library
// would not pull this object in), and read by LeakSanitizer at start-up.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libdbus-1.so\n"
           "leak:libGLX_mesa.so\n"
           "leak:swrast_dri.so\n";
}

// The runtime's defaults every executable of the build sets (see the header).
extern "C" const char* __asan_default_options() {
    return engine::sanitizerDefaultOptions;
}

#pragma once
// The AddressSanitizer runtime's defaults for every executable of the
// sanitized build. Each executable returns them from its own
// __asan_default_options (a function the runtime looks up in the executable;
// one in a static library would not be linked in). Options set in
// ASAN_OPTIONS still win.
//
// intercept_tls_get_addr=0: the runtime then stops recording the
// thread-local blocks of libraries loaded at run time. With the compilers'
// runtime of this toolchain (GCC 12, clang 14) on a glibc that allocates
// those blocks with malloc (2.25 and later), the record is wrong whenever a
// block starts 16 bytes past a page boundary: the runtime takes the heap
// chunk's header just before it for an old glibc's "size, start" header and
// records a range of about 100 GB starting at the chunk's allocation-stack
// number (a small number such as 0x1810, not an address). The GL
// driver's compiler (LLVM) gets such a block on the main thread the first
// time a shader is compiled there; where it lands depends on the heap's
// layout, which the other threads' allocations shift. The leak check at exit
// scans the recorded range and its tracer dies ("Tracer caught signal 11").
//
// Nothing is hidden by it: a leak check roots less memory without the
// record (never more), so it can only report more. The blocks are heap
// chunks that glibc's own per-thread table points to, and that table is
// reached from the thread's static TLS, which is still scanned.
#if defined(__SANITIZE_ADDRESS__)
#define TESSARY_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TESSARY_ADDRESS_SANITIZER 1
#endif
#endif

namespace engine {

inline constexpr char sanitizerDefaultOptions[] = "intercept_tls_get_addr=0";

}  // namespace engine

// The common end of the stand-ins classimage_stubs.S defines for runtime entries and natives
// the kernel does not provide yet.
#include <cstdio>
#include <cstdlib>

extern "C" [[noreturn]] void ci_missing_entry(const char* name) {
  std::fprintf(stderr, "missing runtime entry: %s\n", name);
  std::abort();
}

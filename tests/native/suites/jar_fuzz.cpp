// Fuzz target over the JAR reader: any bytes as an archive must read or fail with a JarError,
// and so must every entry of a directory that reads. (The
// load-optimised copy's round trip runs over mutated archives on the class side's writer:
// tests/java/programs/JarCopies.java.)
#include <cstddef>
#include <cstdint>
#include <vector>

#include "suites/jar_file.h"

using namespace brevanic::suites;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  try {
    JarFile jar(std::make_unique<MemorySource>(std::vector<std::uint8_t>(data, data + size)));
    if (jar.entries().size() > 64) return 0;
    for (const JarEntry& e : jar.entries()) {
      try {
        jar.readEntryBytes(e, true);
      } catch (const JarError&) {
      }
    }
  } catch (const JarError&) {
  }
  return 0;
}

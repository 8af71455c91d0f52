// jartool: the runtime's JAR reader on the host, for tests that compare it with other ZIP tools.
//
//   jartool list <jar>                       name, method, size, compressed size, CRC per entry
//   jartool cat <jar> <name> [ignore-case]   the entry's bytes (CRC-checked) on standard output
// A reader failure prints the exception as class code sees it ("java.io.IOException: Bad
// File CRC") and exits 1; an absent entry exits 3.
#include <cstdio>
#include <iostream>
#include <string>

#include "suites/jar_file.h"

namespace {

using brevanic::suites::JarFile;

int run(int argc, char** argv) {
  const std::string command = argv[1];
  JarFile jar = JarFile::openPath(argv[2]);
  if (command == "list") {
    for (const auto& e : jar.entries())
      std::printf("%s %u %u %u %08x\n", e.name.c_str(), e.method, e.size, e.compressedSize, e.crc);
    return 0;
  }
  if (command == "cat" && argc >= 4) {
    auto bytes = jar.readEntryFully(argv[3], argc > 4);
    if (!bytes) return 3;
    std::fwrite(bytes->data(), 1, bytes->size(), stdout);
    return 0;
  }
  std::fprintf(stderr, "jartool: bad command\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: jartool list|cat <jar> ...\n");
    return 2;
  }
  try {
    return run(argc, argv);
  } catch (const brevanic::suites::JarError& e) {
    std::cerr << e.javaClassName() << (*e.what() ? ": " : "") << e.what() << "\n";
    return 1;
  }
}

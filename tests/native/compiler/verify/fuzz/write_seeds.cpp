// Writes the fuzzer's seeds: every error case as a fuzzer input, one file each.
#include <fstream>
#include <string>

#include "error_cases.h"
#include "linked_world.h"
#include "method_input.h"

using namespace brevanic::compiler::verify::testing;

int main(int argc, char** argv) {
  if (argc != 2) return 2;
  LinkedWorld world;
  int n = 0;
  for (const ErrorCase& c : errorCases(world.pool())) {
    std::vector<std::uint8_t> bytes = encodeMethod(c.method);
    std::ofstream(std::string(argv[1]) + "/case" + std::to_string(n++), std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  }
  return 0;
}

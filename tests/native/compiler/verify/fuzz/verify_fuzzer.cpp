// libFuzzer target: a method of t.Sample, written into a class file that the front end parses
// and links, then verified. Any outcome is fine as long as it is a value: the sanitizers catch
// every read out of bounds and every undefined operation on the way.
#include <cstddef>
#include <cstdint>

#include "linked_world.h"
#include "method_input.h"

using namespace brevanic::compiler::verify::testing;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static LinkedWorld world;
  MethodSpec method = decodeMethod({data, size});
  (void)world.verify(method);
  return 0;
}

// A libFuzzer target for one decoder (DECODER names it). The host frees the old copy of the
// data at every allocation, so a decoder that kept an address across one reads freed memory
// and the address sanitizer stops it.

#include "test_host.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
  using namespace brevanic::imagecodec;
  testing::TestHost host(std::vector<uint8_t>(bytes, bytes + size), true, uint64_t(1) << 18);
  try {
    host.decode(DECODER);
  } catch (const brevanic::graphics::GraphicsFailure&) {
  }
  if (!host.misuse().empty()) __builtin_trap();
  return 0;
}

// Fuzz target over the compiled-code store's reader: any bytes as the body of a store (with
// a good header, CRC and trailer, so the reader's own checks meet them) must read into a
// suite that passes every check, or be refused with a StoreError.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "suites/code_store.h"

using namespace brevanic::suites;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const StoreHeader header{1, 2, 0};
  const std::vector<std::uint8_t> file = wrapStoreBody({data, size}, header);
  try {
    const CompiledSuite suite = readStore(file, header);
    if (checkCompiledSuite(suite)) std::abort();  // the reader let a damaged suite through
    if (writeStore(suite, header) != file) std::abort();  // what it read is not what it holds
  } catch (const StoreError&) {
  }
  return 0;
}

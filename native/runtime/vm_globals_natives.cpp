// The natives of com.vorx.vm.VMGlobals: the class image's descriptor and the compiler's
// table of int pairs of the class side that runs.
#include <cstdint>
#include <vector>

#include "kernel/classes/kernel_classes.h"
#include "layout/image_header.h"
#include "runtime/vm_start.h"

namespace k = brevanic::kernel;

namespace {

const k::ImageHeader& header() { return *k::at<k::ImageHeader>(k::kernel().imageHeader); }

}  // namespace

extern "C" std::int32_t brevanic_runtime_offsetFromBase(std::int32_t x) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(x) + header().staticDataStart - 4095);
}

extern "C" k::Address brevanic_runtime_stringSetting() { return header().internTable; }

extern "C" k::Address brevanic_runtime_imageClassTable() { return header().classTable; }

extern "C" std::int32_t brevanic_runtime_loaderSettingA() {
  return static_cast<std::int32_t>(header().buildConstant);
}

extern "C" std::int32_t brevanic_runtime_loaderSettingB() {
  return static_cast<std::int32_t>(header().lockSideTableSlots);
}

extern "C" std::int32_t brevanic_runtime_loaderSettingC() {
  return static_cast<std::int32_t>(k::kernel().imageHeader +
                                   k::kImageDescriptorFirstWord * 4);
}

extern "C" std::int32_t brevanic_runtime_compilerTable(std::int32_t a, std::int32_t b) {
  std::vector<std::int32_t>& pairs = brevanic::runtime::compilerPairs();
  pairs.push_back(a);
  pairs.push_back(b);
  return static_cast<std::int32_t>(pairs.size() / 2 - 1);
}

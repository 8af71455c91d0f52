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

// @native com.vorx.vm.VMGlobals.offsetFromBase (I)I
extern "C" std::int32_t brevanic_runtime_offsetFromBase(std::int32_t x) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(x) + header().staticDataStart - 4095);
}

// @native com.vorx.vm.VMGlobals.stringSetting ()[Ljava/lang/String;
extern "C" k::Address brevanic_runtime_stringSetting() { return header().internTable; }

// @native com.vorx.vm.VMGlobals.imageClassTable ()[Ljava/lang/Class;
extern "C" k::Address brevanic_runtime_imageClassTable() { return header().classTable; }

// @native com.vorx.vm.VMGlobals.loaderSettingA ()I
extern "C" std::int32_t brevanic_runtime_loaderSettingA() {
  return static_cast<std::int32_t>(header().buildConstant);
}

// @native com.vorx.vm.VMGlobals.loaderSettingB ()I
extern "C" std::int32_t brevanic_runtime_loaderSettingB() {
  return static_cast<std::int32_t>(header().lockSideTableSlots);
}

// @native com.vorx.vm.VMGlobals.loaderSettingC ()I
extern "C" std::int32_t brevanic_runtime_loaderSettingC() {
  return static_cast<std::int32_t>(k::kernel().imageHeader +
                                   k::kImageDescriptorFirstWord * 4);
}

// @native com.vorx.vm.VMGlobals.compilerTable (II)I
extern "C" std::int32_t brevanic_runtime_compilerTable(std::int32_t a, std::int32_t b) {
  std::vector<std::int32_t>& pairs = brevanic::runtime::compilerPairs();
  pairs.push_back(a);
  pairs.push_back(b);
  return static_cast<std::int32_t>(pairs.size() / 2 - 1);
}

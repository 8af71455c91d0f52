// The natives of com.vorx.vm.VMGlobals: the class image's descriptor and the compiler's
// table of int pairs of the class side that runs.
#include <cstdint>
#include <vector>

#include "kernel/calls/native_call.h"
#include "kernel/classes/kernel_classes.h"
#include "layout/image_header.h"
#include "runtime/vm_start.h"

namespace k = brevanic::kernel;

namespace {

// Reads the address that ImageClassSide's constructor stores in the kernel, so no native here may
// run before that.
const k::ImageHeader& header() { return *k::at<k::ImageHeader>(k::kernel().imageHeader); }

}  // namespace

// @native com.vorx.vm.VMGlobals.offsetFromBase (I)I
extern "C" k::NativeResult brevanic_runtime_offsetFromBase(k::NativeWords words) {
  return k::nativeCall<1>(words, [](const auto& args) -> std::int32_t {
    const std::int32_t x = args.intAt(0);
    // Unsigned arithmetic wraps, so a negative x is fine; x = 4095 gives staticDataStart itself, x
    // = 0 the address 4095 bytes below it.
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(x) + header().staticDataStart - 4095);
  });
}

// @native com.vorx.vm.VMGlobals.stringSetting ()[Ljava/lang/String;
extern "C" k::NativeResult brevanic_runtime_stringSetting(k::NativeWords words) {
  return k::nativeCall<0>(words, [](const auto&) -> k::Address {
    return header().internTable;
  });
}

// @native com.vorx.vm.VMGlobals.imageClassTable ()[Ljava/lang/Class;
extern "C" k::NativeResult brevanic_runtime_imageClassTable(k::NativeWords words) {
  return k::nativeCall<0>(words, [](const auto&) -> k::Address {
    // The table lookupClass searches first: slots may be 0, and the running suite's classes are
    // found elsewhere.
    return header().classTable;
  });
}

// @native com.vorx.vm.VMGlobals.loaderSettingA ()I
extern "C" k::NativeResult brevanic_runtime_loaderSettingA(k::NativeWords words) {
  return k::nativeCall<0>(words, [](const auto&) -> std::int32_t {
    // storeHeader() puts the same constant into the header used to write and read compiled-code
    // stores.
    return static_cast<std::int32_t>(header().buildConstant);
  });
}

// @native com.vorx.vm.VMGlobals.loaderSettingB ()I
extern "C" k::NativeResult brevanic_runtime_loaderSettingB(k::NativeWords words) {
  return k::nativeCall<0>(words, [](const auto&) -> std::int32_t {
    // Also the length of the Object[] that ImageClassSide::start allocates as the lock side table.
    return static_cast<std::int32_t>(header().lockSideTableSlots);
  });
}

// @native com.vorx.vm.VMGlobals.loaderSettingC ()I
extern "C" k::NativeResult brevanic_runtime_loaderSettingC(k::NativeWords words) {
  return k::nativeCall<0>(words, [](const auto&) -> std::int32_t {
    // The descriptor's position is counted in 4-byte words, hence the factor; the result is an
    // address, passed as an int.
    return static_cast<std::int32_t>(k::kernel().imageHeader +
                                     k::kImageDescriptorFirstWord * 4);
  });
}

// @native com.vorx.vm.VMGlobals.compilerTable (II)I
extern "C" k::NativeResult brevanic_runtime_compilerTable(k::NativeWords words) {
  return k::nativeCall<2>(words, [](const auto& args) -> std::int32_t {
    const std::int32_t a = args.intAt(0);
    const std::int32_t b = args.intAt(1);
    // One list for the whole process; ImageClassSide::start clears it, so indices begin at 0 again
    // for each class side.
    std::vector<std::int32_t>& pairs = brevanic::runtime::compilerPairs();
    pairs.push_back(a);
    pairs.push_back(b);
    // Index of the pair just added: size 2 gives 0, size 4 gives 1. Equal pairs are not merged.
    return static_cast<std::int32_t>(pairs.size() / 2 - 1);
  });
}

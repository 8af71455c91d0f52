// The check that the device has memory for the object heap before the VM starts.
#pragma once

#include <cstdint>
#include <string>

namespace brevanic::startup {

// The reason "Memory not enough : avil <available>, need <heap size + 65536>" when the
// available memory is not greater than the heap size plus 65536 bytes; empty when it is,
// or when the available memory is unknown (negative). A heap size of 0 (no "-heapsize")
// is the default heap, kMaxHeapSize.
std::string memoryShortage(int64_t available, int32_t heapSize);

}  // namespace brevanic::startup

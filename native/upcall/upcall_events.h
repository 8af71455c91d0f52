// Event ids of the system's upcall queues, the one declaration of them: the build writes the
// class side's com.vorx.vm.UpcallEvents from the `k...` lines below.
#pragma once

#include <cstdint>

namespace brevanic::upcall {

inline constexpr std::int32_t kApplicationManagerEvent = 111;
inline constexpr std::int32_t kStorageCardEvent = 201;
inline constexpr std::int32_t kMediaEvent = 301;
inline constexpr std::int32_t kNativeFormsEvent = 501;
// The network indicator's event, which only class code hands to the dispatcher.
inline constexpr std::int32_t kNetworkIndicatorEvent = 1501;

}  // namespace brevanic::upcall

// The negative answers of the socket natives, declared once: the build writes the class
// side's com.vorx.net.SocketErrors from the `k...` lines below, and
// com.vorx.net.NativeErrors throws the exception each stands for.
#pragma once

#include <cstdint>

namespace brevanic::net {

inline constexpr std::int32_t kIllegalArgument = -256;
inline constexpr std::int32_t kNullPointer = -257;
inline constexpr std::int32_t kIndexOutOfBounds = -258;
inline constexpr std::int32_t kIoError = -259;
// A wait the class side gave up when its thread was interrupted (class side only).
inline constexpr std::int32_t kInterrupted = -260;
inline constexpr std::int32_t kConnectionNotFound = -261;
// A connect that did not complete within the time-out it was given.
inline constexpr std::int32_t kConnectTimedOut = -262;
// Nothing to take (or no room to give) now: a read or write that never waits answers it, and
// the class side then waits in its asynchronous call (class side only).
inline constexpr std::int32_t kWouldBlock = -263;

}  // namespace brevanic::net

// What the push registry's natives and PushDispatcher both read, declared once: the build
// writes the class side's com.vorx.ams.session.PushProtocol from the `k...` lines below.
#pragma once

#include <cstdint>

namespace brevanic::push {

// The fields of a registration (pushEntryField).
inline constexpr std::int32_t kFieldConnection = 0;
inline constexpr std::int32_t kFieldFilter = 1;
inline constexpr std::int32_t kFieldMidlet = 2;
inline constexpr std::int32_t kFieldStorageName = 3;
inline constexpr std::int32_t kFieldFlags = 4;

// The longest filter and MIDlet class name a registration takes, in characters.
inline constexpr std::int32_t kLongestField = 255;

// pushRegister: registered; a port no connection can have; a connection push cannot listen
// on; the connection is registered already; a field longer than kLongestField.
inline constexpr std::int32_t kRegisterDone = 0;
inline constexpr std::int32_t kRegisterBadPort = 1;
inline constexpr std::int32_t kRegisterNotPush = 2;
inline constexpr std::int32_t kRegisterInUse = 3;
inline constexpr std::int32_t kRegisterTooLong = 4;

// pushUnregister: nothing was registered; another suite's registration; removed.
inline constexpr std::int32_t kUnregisterNone = 0;
inline constexpr std::int32_t kUnregisterOtherSuite = 1;
inline constexpr std::int32_t kUnregisterRemoved = 2;

// pushOpenSocket, the running suite's "socket://:port": its registration (a positive
// handle), or no registration of that port; another suite's; taken by an open connection.
inline constexpr std::int32_t kOpenNone = 0;
inline constexpr std::int32_t kOpenOtherSuite = -1;
inline constexpr std::int32_t kOpenInUse = -2;

// pushAcceptSocket: the registration is closed or gone (besides an accepted socket).
inline constexpr std::int32_t kAcceptClosed = -2;

}  // namespace brevanic::push

// Messages of the UI thread's queue: what the platform's windows receive. Only the ones
// the main window handles today are named.
#pragma once

#include <cstdint>

namespace brevanic::uithread {

enum class MessageKind : uint32_t {
  create,    // the window exists
  destroy,   // the window goes away: the message loop ends
  close,     // asked to close: the window is destroyed
  activate,  // argument 1: to the foreground, 0: to the background
  quit,      // ends the message loop
};

struct WindowMessage {
  MessageKind kind;
  int32_t argument = 0;
};

}  // namespace brevanic::uithread

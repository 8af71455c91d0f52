// A window class whose procedure records the messages it receives, for tests of the
// window system. Records are "NAME window-tag" with the tag a test gives each window.
#pragma once

#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "window/default_window_proc.h"
#include "window/message_numbers.h"
#include "window/window_class.h"
#include "window/window_tree.h"

namespace brevanic::window::testing {

class MessageLog {
 public:
  static MessageLog& instance() {
    static MessageLog log;
    return log;
  }

  void tag(Hwnd window, std::string name) {
    std::lock_guard lock(mutex_);
    tags_[window] = std::move(name);
  }
  void record(Hwnd window, std::uint32_t message) {
    std::lock_guard lock(mutex_);
    auto t = tags_.find(window);
    entries_.push_back(std::string(nameOf(message)) + " " +
                       (t == tags_.end() ? std::string("?") : t->second));
  }
  std::vector<std::string> take() {
    std::lock_guard lock(mutex_);
    std::vector<std::string> out;
    out.swap(entries_);
    return out;
  }

  static const char* nameOf(std::uint32_t m) {
    switch (m) {
      case WM_NCCREATE: return "NCCREATE";
      case WM_CREATE: return "CREATE";
      case WM_SIZE: return "SIZE";
      case WM_MOVE: return "MOVE";
      case WM_SHOWWINDOW: return "SHOWWINDOW";
      case WM_ACTIVATE: return "ACTIVATE";
      case WM_SETFOCUS: return "SETFOCUS";
      case WM_KILLFOCUS: return "KILLFOCUS";
      case WM_DESTROY: return "DESTROY";
      case WM_NCDESTROY: return "NCDESTROY";
      case WM_ERASEBKGND: return "ERASEBKGND";
      case WM_PAINT: return "PAINT";
      case WM_TIMER: return "TIMER";
      case WM_HOTKEY: return "HOTKEY";
      case WM_KEYDOWN: return "KEYDOWN";
      case WM_KEYUP: return "KEYUP";
      case WM_CHAR: return "CHAR";
      case WM_ENABLE: return "ENABLE";
      default: return "OTHER";
    }
  }

 private:
  std::mutex mutex_;
  std::map<Hwnd, std::string> tags_;
  std::vector<std::string> entries_;
};

// Records the messages the tests look at and leaves everything to the default procedure.
// The tag comes as the creation parameter (a C string).
inline LResult loggingProc(Hwnd w, std::uint32_t m, WParam wp, LParam lp) {
  if (m == WM_NCCREATE) {
    const auto* cs = reinterpret_cast<const CreateStruct*>(lp);
    if (cs->createParams != nullptr)
      MessageLog::instance().tag(w, static_cast<const char*>(cs->createParams));
  }
  if (std::string(MessageLog::nameOf(m)) != "OTHER") MessageLog::instance().record(w, m);
  return defWindowProc(w, m, wp, lp);
}

inline void registerLoggingClass() {
  WindowClass c;
  c.name = "TestLogging";
  c.proc = loggingProc;
  c.windowExtra = 2 * static_cast<std::int32_t>(sizeof(std::intptr_t));
  registerClass(c);
}

}  // namespace brevanic::window::testing

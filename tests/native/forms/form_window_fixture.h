// The form window driven as the VM thread drives it: the test's thread plays the VM side
// of the protocol (form_senders.h) against a real form window on a UI thread of its own.
// The fixture makes the main window and the form window, and reads back what the main
// window is told and the events the form window posts.
#pragma once

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "event_reading.h"
#include "forms/form_events.h"
#include "forms/form_messages.h"
#include "forms/form_senders.h"
#include "forms/form_window.h"
#include "forms/native_item.h"
#include "forms/peer_natives.h"
#include "platform/clock.h"
#include "window/default_window_proc.h"
#include "window/focus.h"
#include "window/message_loop.h"
#include "window/message_numbers.h"
#include "window/message_queue.h"
#include "window/scroll_bar.h"
#include "window/screen.h"
#include "window/styles.h"
#include "window/system_colours.h"
#include "window/window_class.h"
#include "window/window_position.h"
#include "window/window_tree.h"

namespace brevanic::forms::testing {

using namespace window;

// What the main window is told.
inline std::mutex mainMutex;
inline std::vector<std::string> mainLog;
inline LResult mainProc(Hwnd w, std::uint32_t m, WParam wp, LParam lp) {
  if (m == WM_ACTIVATE || m == WM_HELP || m == WM_KEYDOWN || m == WM_KEYUP) {
    std::lock_guard lock(mainMutex);
    mainLog.push_back(std::to_string(m) + " " + std::to_string(loWord(wp)));
    return 0;
  }
  if (m == WM_APP) {
    (*reinterpret_cast<std::function<void()>*>(lp))();
    return 0;
  }
  return defWindowProc(w, m, wp, lp);
}

inline std::vector<std::string> takeMain() {
  std::lock_guard lock(mainMutex);
  std::vector<std::string> out;
  out.swap(mainLog);
  return out;
}

// Lets the UI threads's paints post their events.
inline void settleEvents() {
  while (!screen().damage().empty()) std::this_thread::yield();
  sendMessage(formWindow(), WM_NULL, 0, 0);
}

// Events posted by the UI thread, waited for.
inline std::vector<std::string> waitEvents(std::size_t n) {
  std::vector<std::string> out;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (out.size() < n && std::chrono::steady_clock::now() < deadline) {
    for (std::string& e : takeEvents()) out.push_back(std::move(e));
    if (out.size() < n) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return out;
}

class FormWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    WindowClass c;
    c.name = "TestMainWindow";
    c.proc = mainProc;
    c.background = brushFromColourIndex(COLOR_WINDOW);
    registerClass(c);
    NativeUIPeer_createEventQueue();
    NativeUIPeer_enableNativeEvents(0);
    ui_ = std::thread([this] {
      MessageLoop loop;
      main_ = createWindowEx(0, "TestMainWindow", u"", WS_VISIBLE, 0, 26, 240, 268, kNoWindow, 0);
      FormWindowOptions options;
      options.mainWindow = main_;
      options.installRequest = [this](const std::string& url) { installed_ = url; };
      createFormWindow(options);
      ready_ = true;
      loop.run();
      destroyWindow(main_);
    });
    while (!ready_) std::this_thread::yield();
    form_ = formWindow();
    takeEvents();
    takeMain();
  }
  void TearDown() override {
    onUi([] { destroyFormWindow(); });
    ui_.join();
    NativeUIPeer_disableNativeEvents();
    NativeUIPeer_destroyEventQueue();
    platform::reset_clock_adjustments();
    setRefreshTimerHook(nullptr);
  }
  // Waits until the UI thread has painted what was damaged.
  void settle() {
    while (!screen().damage().empty()) std::this_thread::yield();
    sendMessage(form_, WM_NULL, 0, 0);
  }
  // Runs f on the UI thread and waits for it.
  void onUi(std::function<void()> f) { sendMessage(main_, WM_APP, 0, reinterpret_cast<LParam>(&f)); }
  // Waits until the UI thread has handled what was posted to it before (injected input
  // included): a sent message would be handled ahead of them.
  void drainUi() {
    std::atomic<bool> handled{false};
    std::function<void()> mark = [&handled] { handled = true; };
    postMessage(main_, WM_APP, 0, reinterpret_cast<LParam>(&mark));
    while (!handled) std::this_thread::yield();
  }

  // A child's rectangle in the form's client coordinates.
  Rect inForm(Hwnd child) {
    const Rect r = getWindowRect(child);
    Point p[2] = {{r.left, r.top}, {r.right, r.bottom}};
    mapWindowPoints(kNoWindow, form_, p, 2);
    return {p[0].x, p[0].y, p[1].x, p[1].y};
  }
  std::int32_t stringItem(std::u16string text, std::u16string label = u"", std::int32_t layout = 0) {
    CreateItemArgs args;
    args.text = std::move(text);
    args.label = std::move(label);
    args.hasLabel = !args.label.empty();
    args.layout = layout;
    return form_createItem(kCreateStringItem, args);
  }
  // The item of a handle as its class (nullptr for none or another class).
  template <class T>
  T* item(std::int32_t handle) {
    T* found = nullptr;
    onUi([&] { found = itemAs<T>(handle); });
    return found;
  }
  Hwnd windowOf(std::int32_t handle) {
    Hwnd w = kNoWindow;
    onUi([&] { w = findItem(handle)->getHwnd(); });
    return w;
  }
  Hwnd labelOf(std::int32_t handle) {
    Hwnd w = kNoWindow;
    onUi([&] { w = findItem(handle)->labelWnd; });
    return w;
  }
  void setFocusOn(Hwnd window) {
    onUi([&] { setFocus(window); });
    takeEvents();
  }
  ScrollInfo scroll() {
    ScrollInfo info;
    getScrollInfo(form_, SB_VERT, info);
    return info;
  }

  std::thread ui_;
  std::atomic<bool> ready_{false};
  Hwnd main_ = kNoWindow;
  Hwnd form_ = kNoWindow;
  std::string installed_;
};

}  // namespace brevanic::forms::testing

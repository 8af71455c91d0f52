// Prints the costs of the window system's messages and painting: a send to a window of
// the same thread (a direct call) and to one of another thread (queue, wake-up, answer),
// a post taken by getMessage, and the composition of a full 240 x 320 screen (a form
// window with twelve text rows under a message-box-sized window) beside a plain fill of the
// same pixels. Sends across threads are wall time (they wait for the other thread); the
// rest is the process's CPU time. ARM only; run it under qemu-arm or on a board:
//   qemu-arm -cpu arm926 <arm build>/bench/window/window_bench
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <thread>

#include "bench_clock.h"
#include "platform/event.h"
#include "window/default_window_proc.h"
#include "window/device_context.h"
#include "window/gdi_drawing.h"
#include "window/gdi_text.h"
#include "window/message_numbers.h"
#include "window/message_queue.h"
#include "window/screen.h"
#include "window/styles.h"
#include "window/system_colours.h"
#include "window/window_class.h"
#include "window/window_tree.h"

namespace w = brevanic::window;

namespace {

double cpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

template <class Clock, class Body>
double best(Clock clock, int count, Body&& body) {
  double fastest = 1e30;
  for (int run = 0; run < 3; ++run) {
    const double start = clock();
    for (int i = 0; i < count; ++i) body(i);
    fastest = std::min(fastest, (clock() - start) / count);
  }
  return fastest;
}

w::LResult echoProc(w::Hwnd h, std::uint32_t m, w::WParam wp, w::LParam lp) {
  return m == w::WM_USER ? static_cast<w::LResult>(wp) : w::defWindowProc(h, m, wp, lp);
}

w::LResult formProc(w::Hwnd h, std::uint32_t m, w::WParam wp, w::LParam lp) {
  if (m != w::WM_PAINT) return w::defWindowProc(h, m, wp, lp);
  w::PaintStruct ps;
  const w::Hdc dc = w::beginPaint(h, ps);
  for (int row = 0; row < 12; ++row) {
    w::Rect r{4, 4 + row * 18, 236, 22 + row * 18};
    w::drawText(dc, u"Item text on a form row", -1, r, w::DT_SINGLELINE | w::DT_VCENTER);
  }
  w::endPaint(h, ps);
  return 0;
}

}  // namespace

int main() {
  w::WindowClass echo;
  echo.name = "BenchEcho";
  echo.proc = echoProc;
  w::registerClass(echo);
  w::WindowClass form;
  form.name = "BenchForm";
  form.proc = formProc;
  form.background = w::brushFromColourIndex(w::COLOR_WINDOW);
  w::registerClass(form);

  const w::Hwnd local = w::createWindowEx(0, "BenchEcho", u"", 0, 0, 0, 1, 1, w::kNoWindow, 0);
  const double direct = best(cpuSeconds, 200000, [&](int i) { w::sendMessage(local, w::WM_USER, i, 0); });

  brevanic::platform::Event ready(brevanic::platform::Event::Reset::manual);
  std::atomic<w::Hwnd> remote{w::kNoWindow};
  std::uintptr_t remoteThread = 0;
  std::thread other([&] {
    remote = w::createWindowEx(0, "BenchEcho", u"", 0, 0, 0, 1, 1, w::kNoWindow, 0);
    remoteThread = w::currentThreadId();
    ready.set();
    w::Message m;
    while (w::getMessage(m)) w::dispatchMessage(m);
  });
  ready.wait();
  const double across =
      best(brevanic::bench::monotonicSeconds, 2000, [&](int i) { w::sendMessage(remote, w::WM_USER, i, 0); });
  w::postThreadMessage(remoteThread, w::WM_QUIT, 0, 0);
  other.join();

  const double posted = best(cpuSeconds, 100000, [&](int i) {
    w::postMessage(local, w::WM_USER, i, 0);
    w::Message m;
    w::getMessage(m);
  });

  const w::Hwnd screenWindow =
      w::createWindowEx(0, "BenchForm", u"", w::WS_VISIBLE, 0, 0, 240, 320, w::kNoWindow, 0);
  const w::Hwnd box = w::createWindowEx(w::WS_EX_TOPMOST, "BenchForm", u"", w::WS_VISIBLE | w::WS_BORDER,
                                        8, 100, 224, 120, w::kNoWindow, 0);
  const double compose = best(cpuSeconds, 100, [&](int) {
    w::invalidateRect(w::kNoWindow, nullptr, true);
    w::updateWindow(screenWindow);
  });
  const double fill = best(cpuSeconds, 100, [&](int) {
    w::screen().read([](const brevanic::graphics::ImageSurface& s) {
      for (int y = 0; y < s.height; ++y)
        std::memset(brevanic::graphics::surfaceRow(s, y), 0xFF, static_cast<std::size_t>(s.width) * 2);
    });
  });
  w::destroyWindow(box);
  w::destroyWindow(screenWindow);

  std::printf("%-44s %9.1f ns\n", "send, same thread", direct * 1e9);
  std::printf("%-44s %9.1f us   %6.0fx the same-thread send\n", "send, other thread (wall)", across * 1e6,
              across / direct);
  std::printf("%-44s %9.1f ns\n", "post + getMessage", posted * 1e9);
  std::printf("%-44s %9.2f ms   %6.1fx a plain fill of the screen\n", "compose 240x320, 2 windows, 24 text rows",
              compose * 1e3, compose / fill);
  return 0;
}

// Frames through the runtime's presenter: the whole screen changes every frame (a moving
// gradient drawn into the screen's surface), markChanged reports all of it and show puts it
// into the window, as a full-screen GameCanvas flush does. Prints the CPU time a frame costs
// and the frames a second the presenter alone could show. Needs DISPLAY (bench/present/run).
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>

#include "display/device_input.h"
#include "display/x11_presenter.h"
#include "graphics/image_surface.h"
#include "window/screen.h"

namespace {

struct NoInput final : brevanic::display::DeviceInput {
  void key(bool, std::uint32_t, std::uint32_t, bool, std::uint8_t) override {}
  void releaseKeys() override {}
  void pen(Pen, std::int32_t, std::int32_t) override {}
  void rotate() override {}
  void toggleForeground() override {}
  void showTaskManager() override {}
  void help() override {}
  void close() override {}
  void repaint() override {}
};

double cpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

}  // namespace

int main(int argc, char** argv) {
  const int frames = argc > 1 ? std::atoi(argv[1]) : 200;
  namespace w = brevanic::window;
  w::Screen& screen = w::screen();
  NoInput input;
  std::string error;
  auto presenter = brevanic::display::X11Presenter::open(nullptr, screen.width(), screen.height(), 2,
                                                          "present_bench", input, error);
  if (!presenter) {
    std::fprintf(stderr, "present_bench: %s\n", error.c_str());
    return 1;
  }
  const w::Rect whole{0, 0, screen.width(), screen.height()};
  double drawing = 0;
  const double start = cpuSeconds();
  for (int f = 0; f < frames; ++f) {
    const double before = cpuSeconds();
    {
      std::lock_guard lock(screen.surfaceLock());
      const brevanic::graphics::ImageSurface& s = screen.surface();
      for (int y = 0; y < s.height; ++y) {
        std::uint16_t* row = brevanic::graphics::surfaceRow(s, y);
        for (int x = 0; x < s.width; ++x) row[x] = static_cast<std::uint16_t>((x + y + f) * 97);
      }
    }
    drawing += cpuSeconds() - before;
    presenter->markChanged(whole);
    presenter->show(screen);
  }
  const double perFrame = (cpuSeconds() - start - drawing) / frames;
  std::printf("present %d %.3f\n", frames, perFrame * 1e3);
  return 0;
}

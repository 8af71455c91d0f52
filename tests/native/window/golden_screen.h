// Comparing the composed screen with a golden PNG: on a mismatch (or a missing golden) the
// screen is written as NAME.actual.png in the test's directory for a person to look at.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "../graphics/png_files.h"
#include "window/screen.h"

namespace brevanic::window::testing {

inline void expectScreenMatchesGolden(const std::string& name) {
  graphics::testing::Rgb565Image actual;
  screen().read([&](const graphics::ImageSurface& s) { actual = graphics::testing::fromSurface(s); });
  graphics::testing::Rgb565Image golden;
  const bool found =
      graphics::testing::readPng(std::string(WINDOW_GOLDEN_DIR) + "/" + name + ".png", &golden);
  if (!found || golden.pixels != actual.pixels) {
    graphics::testing::writePng(name + ".actual.png", actual);
    ADD_FAILURE() << name << " differs from its golden; the screen is in " << name << ".actual.png";
  }
}

}  // namespace brevanic::window::testing

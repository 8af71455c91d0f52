// The program a runtime executable was built for: the class whose main(String[]) runs once
// the image's static initialisers have run. Each executable links one definition: the
// generated one of a program runtime, or no_program.cpp for the plain runtime.
#pragma once

#include "layout/memory_words.h"

namespace brevanic::runtime {

struct ProgramEntry {
  const char* mainClassName = nullptr;  // dotted; null for no program
  kernel::Address mainClass = 0;        // its ClassRecord; 0 when the image has no such class
  // The code of the main(String[]) returning void that the class itself declares; 0 when it
  // declares none.
  kernel::Address mainMethod = 0;
};

ProgramEntry programEntry();

}  // namespace brevanic::runtime

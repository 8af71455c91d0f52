// The program a runtime executable was built for: the class whose main(String[]) runs once
// the image's static initialisers have run. Each executable links one definition: the
// generated one of a program runtime, or no_program.cpp for the plain runtime.
#pragma once

#include "kernel/memory_words.h"

namespace brevanic::runtime {

struct ProgramEntry {
  kernel::Address mainClass = 0;  // ClassRecord, 0 for no program
  kernel::Address mainMethod = 0;  // code of its static main(String[])
};

ProgramEntry programEntry();

}  // namespace brevanic::runtime

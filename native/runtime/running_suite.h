// The suite the class side runs, compiled on the device: what the runtime gives the suite
// compiler to work against (the image, the code arena, the runtime's code), and the one
// live suite, whose classes class lookups find after the image's.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "suites/loaded_suite.h"
#include "suites/suite_compiler.h"

namespace brevanic::runtime {

// The runtime as suites link against it; the code arena is mapped on first use.
const suites::SuiteTarget& suiteTarget();

// The live suite, or null.
suites::LoadedSuite* runningSuite();
// Makes a suite live in place of the one before, which goes.
void setRunningSuite(std::unique_ptr<suites::LoadedSuite> suite);
// The live suite goes (with the class side, before the collector).
void endRunningSuite();

// The host path of a device path; nothing when it is not one.
std::optional<std::string> hostPathOf(std::u16string_view devicePath);

}  // namespace brevanic::runtime

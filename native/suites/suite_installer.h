#pragma once
// Making a compiled suite live in the running VM: its objects laid out in suite memory, its
// code copied into a code space with every relocation settled, its code maps registered,
// its class records and strings given lock words, its strings interned and its reference
// statics made roots. Everything the suite holds is checked first (checkCompiledSuite), and
// an absolute address must lie in the image (its records and tables, statics or code), so a
// damaged suite ends in a SuiteCompileError, never in a write outside what it owns.
#include <memory>

#include "suites/compiled_suite.h"
#include "suites/loaded_suite.h"
#include "suites/suite_compiler.h"

namespace brevanic::suites {

// VM thread, on a class thread's kernel stack (it allocates on the heap).
std::unique_ptr<LoadedSuite> installSuite(const CompiledSuite& suite, const SuiteTarget& target);

// The array class `name` ("[LX;", "[[LX;" ...) of the element class `element`, made in the
// suite's memory when a lookup by name asks for an array class that neither the image nor
// the suite's compiled code has (a class literal such as X[].class compiles into such a
// lookup), and added to the suite's classes. Compiled code makes instances only of the
// array classes it names, which were all laid out when it was compiled, so this one never
// has instances: it takes the VTable of Object[] and is known by its element class, as
// every array class's assignability is. VM thread (it allocates on the heap).
kernel::Address makeArrayClass(LoadedSuite& suite, const SuiteTarget& target,
                               std::u16string_view name, kernel::Address element);

}  // namespace brevanic::suites

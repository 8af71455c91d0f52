/*
 * Answers with a null class name and zero addresses: no program.
 */
#include "runtime/program_entry.h"

namespace brevanic::runtime {

ProgramEntry programEntry() { return {}; }

}  // namespace brevanic::runtime

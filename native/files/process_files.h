// The process's file layer: the device root is "root" in the instance directory.
#pragma once

#include "files/file_layer.h"

namespace brevanic::files {

// Makes the device root when it is missing and the process's file layer over it; the free
// space that BREVANIC_FREE_BYTES gives (decimal bytes), when set, replaces the real figure.
// 0, or -1 when the root cannot be made.
int OPL_file_init();

// Closes every file and listing still open and drops the process's file layer.
void OPL_file_finalize();

// The layer OPL_file_init made; only between OPL_file_init and OPL_file_finalize.
FileLayer& processFileLayer();

}  // namespace brevanic::files

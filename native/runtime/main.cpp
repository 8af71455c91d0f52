// Entry point of the Brevanic Java runtime. The heap area is mapped first of all, at its
// fixed address. Until the kernel starts the class side, main then reports the libraries it
// is linked with, so a build proves the whole dependency chain.
#include <cstdio>

#include <jpeglib.h>
#include <png.h>
#include <zlib.h>

#include "runtime/heap_area.h"

int main(int argc, char** argv) {
  const char* error = nullptr;
  if (!brevanic::runtime::mapHeapArea(error)) {
    std::fprintf(stderr, "brevanic: cannot map the heap at 0x%08x: %s\n",
                 brevanic::runtime::kHeapAreaAddress, error);
    return 1;
  }
  std::printf("Brevanic Java (zlib %s, libpng %s, libjpeg %d)\n", zlibVersion(),
              png_get_libpng_ver(nullptr), JPEG_LIB_VERSION);
  return 0;
}

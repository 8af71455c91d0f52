// Entry point of the Brevanic Java runtime. Until the kernel starts the class side, it
// reports the libraries it is linked with, so a build proves the whole dependency chain.
#include <cstdio>

#include <jpeglib.h>
#include <png.h>
#include <zlib.h>

int main(int argc, char** argv) {
  std::printf("Brevanic Java (zlib %s, libpng %s, libjpeg %d)\n", zlibVersion(),
              png_get_libpng_ver(nullptr), JPEG_LIB_VERSION);
  return 0;
}

/* The C presenter the runtime's is measured against: a 240 x 320 RGB 5-6-5 screen, changed
 * entirely every frame, expanded to 32-bit pixels at scale 2 into a buffer made once and
 * put into the window with xcb_put_image in strips that fit a request. Prints the CPU time
 * a frame costs (without drawing the screen). Needs DISPLAY (bench/present/run). */
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <time.h>
#include <xcb/xcb.h>

enum { W = 240, H = 320, S = 2 };

static double cpu_seconds(void) {
  struct timespec t;
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return (double)t.tv_sec + (double)t.tv_nsec * 1e-9;
}

int main(int argc, char **argv) {
  int frames = argc > 1 ? atoi(argv[1]) : 200;
  int screen_number;
  xcb_connection_t *c = xcb_connect(NULL, &screen_number);
  if (xcb_connection_has_error(c)) {
    fprintf(stderr, "present_c: no X server\n");
    return 1;
  }
  xcb_screen_t *screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
  xcb_window_t window = xcb_generate_id(c);
  xcb_create_window(c, XCB_COPY_FROM_PARENT, window, screen->root, 0, 0, W * S, H * S, 0,
                    XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual, 0, NULL);
  xcb_map_window(c, window);
  xcb_gcontext_t gc = xcb_generate_id(c);
  xcb_create_gc(c, gc, window, 0, NULL);
  uint32_t max_bytes = xcb_get_maximum_request_length(c) * 4;
  static uint16_t pixels[H][W];
  uint32_t *out = malloc((size_t)W * S * H * S * 4);
  int rows_per_strip = (int)((max_bytes - 64) / (W * S * 4));
  double drawing = 0, start = cpu_seconds();
  for (int f = 0; f < frames; ++f) {
    double before = cpu_seconds();
    for (int y = 0; y < H; ++y)
      for (int x = 0; x < W; ++x) pixels[y][x] = (uint16_t)((x + y + f) * 97);
    drawing += cpu_seconds() - before;
    uint32_t *o = out;
    for (int y = 0; y < H * S; ++y) {
      const uint16_t *row = pixels[y / S];
      for (int x = 0; x < W * S; ++x) {
        uint16_t p = row[x / S];
        *o++ = ((uint32_t)(p & 0xF800) << 8) | ((uint32_t)(p & 0x07E0) << 5) | ((uint32_t)(p & 0x1F) << 3);
      }
    }
    for (int y = 0; y < H * S; y += rows_per_strip) {
      int rows = H * S - y < rows_per_strip ? H * S - y : rows_per_strip;
      xcb_put_image(c, XCB_IMAGE_FORMAT_Z_PIXMAP, window, gc, W * S, (uint16_t)rows, 0, (int16_t)y, 0,
                    screen->root_depth, (uint32_t)(W * S * 4 * rows), (uint8_t *)(out + (size_t)y * W * S));
    }
    xcb_flush(c);
  }
  printf("present %d %.3f\n", frames, (cpu_seconds() - start - drawing) / frames * 1e3);
  xcb_disconnect(c);
  return 0;
}

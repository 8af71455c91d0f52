/* The C side of the record-store figures, under the same qemu-arm: "write" adds 1000 records
 * of 100 bytes to a file as a plain program would, one write of a 16-byte block header and
 * the data each; "read" reads every record of a store file the runtime wrote, walking its
 * blocks from the first (a pread of the header, one of the data). Prints
 * "<figure> <microseconds> us <count>".
 *
 *   rms_c write <file>    rms_c read <store file> */
#include <fcntl.h>
#include <stdint.h>
#include <stdio.h>
#include <string.h>
#include <time.h>
#include <unistd.h>

enum { RECORDS = 1000, SIZE = 100, FILE_HEADER = 72, STORE_HEADER = 40, BLOCK_HEADER = 16 };

static long long micros(void) {
  struct timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);
  return (long long)t.tv_sec * 1000000 + t.tv_nsec / 1000;
}

static uint32_t big_endian(const unsigned char *b) {
  return (uint32_t)b[0] << 24 | (uint32_t)b[1] << 16 | (uint32_t)b[2] << 8 | b[3];
}

int main(int argc, char **argv) {
  if (argc != 3) return 2;
  unsigned char block[BLOCK_HEADER + SIZE];
  long long start = micros();
  unsigned sum = 0;
  int count = 0;
  if (strcmp(argv[1], "write") == 0) {
    int fd = open(argv[2], O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (fd < 0) return 1;
    for (int i = 0; i < RECORDS; i++) {
      memset(block, 0, BLOCK_HEADER);
      block[3] = (unsigned char)(i + 1);
      for (int b = 0; b < SIZE; b++) block[BLOCK_HEADER + b] = (unsigned char)b;
      if (write(fd, block, sizeof block) != (ssize_t)sizeof block) return 1;
      count++;
    }
    close(fd);
  } else {
    int fd = open(argv[2], O_RDONLY);
    if (fd < 0) return 1;
    off_t end = lseek(fd, 0, SEEK_END);
    for (off_t at = FILE_HEADER + STORE_HEADER; at + BLOCK_HEADER <= end;) {
      if (pread(fd, block, BLOCK_HEADER, at) != BLOCK_HEADER) return 1;
      uint32_t size = big_endian(block + 8), length = big_endian(block + 12);
      if (size < BLOCK_HEADER || length > SIZE) return 1;
      if ((int32_t)big_endian(block) > 0) {
        if (pread(fd, block + BLOCK_HEADER, length, at + BLOCK_HEADER) != (ssize_t)length) return 1;
        sum += block[BLOCK_HEADER + length - 1];
        count++;
      }
      at += size;
    }
    close(fd);
  }
  printf("%s %lld us %d\nchecksum %u\n", argv[1], micros() - start, count, sum);
  return 0;
}

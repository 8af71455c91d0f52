/* The C side of the record-store figures, under the same qemu-arm: "write" adds 1000 records
 * of 100 bytes to a file as a plain program would, one write of a 16-byte block header and
 * the data each; "read" reads every record of a store file the runtime wrote, walking its
 * blocks from the first (a pread of the header, one of the data); "close" makes a store file
 * of n records of 100 bytes with every tenth block free, as the runtime's figure leaves it,
 * and times packing it (read in 16 KB windows, the moved blocks written as one run, the file
 * cut; with "sync" also one fdatasync of the file after the cut, as "closesync<n>": the
 * durability work of the runtime's close, which syncs the store file once when it closes it
 * and never syncs its rollback file);
 * "sort" reads every record of a store file into memory and sorts them with qsort by
 * their first four bytes, as the runtime's sorted enumeration of the same file; "set"
 * replaces every record of a store file in place (one pwrite of its data each, as a plain
 * program would, with no rollback copy) and "delete" marks every other record free from the
 * last backwards (one pwrite of its block header each). Prints
 * "<figure> <microseconds> us <count or checksum>".
 *
 *   rms_c write <file>    rms_c read <store file>    rms_c close <n> <file> [sync]
 *   rms_c sort <store file>    rms_c set <store file>    rms_c delete <store file> */
#include <fcntl.h>
#include <stdint.h>
#include <stdlib.h>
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

static void put_big_endian(unsigned char *b, uint32_t v) {
  b[0] = (unsigned char)(v >> 24);
  b[1] = (unsigned char)(v >> 16);
  b[2] = (unsigned char)(v >> 8);
  b[3] = (unsigned char)v;
}

enum { BLOCK = 128, WINDOW = 16384 };

/* A store file of n records of 100 bytes in blocks of 128, every tenth (from the first) free. */
static int make_store(const char *path, int n) {
  /* A new file, as the runtime's figure packs a store it has just made: cutting an old one
   * to nothing instead makes the file system start writing the new bytes out at the close. */
  unlink(path);
  int fd = open(path, O_RDWR | O_CREAT | O_EXCL, 0600);
  if (fd < 0) return -1;
  unsigned char head[FILE_HEADER + STORE_HEADER] = {'R', 'M', 'S', '0'};
  int free_head = 0;
  unsigned char *area = calloc((size_t)n, BLOCK);
  for (int i = 0; i < n; i++) {
    unsigned char *b = area + (size_t)i * BLOCK;
    int at = STORE_HEADER + i * BLOCK;
    put_big_endian(b, i % 10 == 0 ? 0xffffffffu : (uint32_t)(i + 1));
    put_big_endian(b + 4, i == 0 ? 0 : (uint32_t)(at - BLOCK));
    put_big_endian(b + 8, BLOCK);
    put_big_endian(b + 12, i % 10 == 0 ? (uint32_t)free_head : SIZE);
    if (i % 10 == 0) free_head = at;
    b[BLOCK_HEADER] = (unsigned char)i;
  }
  put_big_endian(head + FILE_HEADER + 16, (uint32_t)(STORE_HEADER + (n - 1) * BLOCK));
  put_big_endian(head + FILE_HEADER + 20, (uint32_t)free_head);
  put_big_endian(head + FILE_HEADER + 32, STORE_HEADER);
  put_big_endian(head + FILE_HEADER + 36, (uint32_t)(STORE_HEADER + n * BLOCK));
  int ok = write(fd, head, sizeof head) == (ssize_t)sizeof head &&
           write(fd, area, (size_t)n * BLOCK) == (ssize_t)((size_t)n * BLOCK);
  free(area);
  close(fd);
  return ok ? 0 : -1;
}

/* Packs the store file: every record block after the first free one moves down over the free
 * blocks, its prev field set anew; the file is cut after the last. Answers the blocks kept. */
static int pack_store(const char *path, int sync) {
  int fd = open(path, O_RDWR);
  if (fd < 0) return -1;
  unsigned char head[STORE_HEADER], in[WINDOW], out[WINDOW];
  if (pread(fd, head, STORE_HEADER, FILE_HEADER) != STORE_HEADER) return -1;
  uint32_t end = big_endian(head + 36);
  uint32_t in_at = 0, in_count = 0, out_at = 0, out_count = 0, write_at = 0, last_kept = 0;
  int kept = 0;
  for (uint32_t at = big_endian(head + 32); at < end;) {
    if (at < in_at || at + BLOCK_HEADER > in_at + in_count) {
      in_count = end - at < WINDOW ? end - at : WINDOW;
      if (pread(fd, in, in_count, FILE_HEADER + at) != (ssize_t)in_count) return -1;
      in_at = at;
    }
    unsigned char *b = in + (at - in_at);
    uint32_t size = big_endian(b + 8);
    if (size < BLOCK_HEADER || size > WINDOW) return -1;
    if (big_endian(b) == 0xffffffffu) {
      if (write_at == 0) write_at = out_at = at;
    } else if (write_at == 0) {
      last_kept = at;
      kept++;
    } else {
      if (at + size > in_at + in_count) {
        in_count = end - at < WINDOW ? end - at : WINDOW;
        if (pread(fd, in, in_count, FILE_HEADER + at) != (ssize_t)in_count) return -1;
        in_at = at;
        b = in;
      }
      put_big_endian(b + 4, last_kept);
      if (out_count + size > WINDOW) {
        if (pwrite(fd, out, out_count, FILE_HEADER + out_at) != (ssize_t)out_count) return -1;
        out_at += out_count;
        out_count = 0;
      }
      memcpy(out + out_count, b, size);
      out_count += size;
      last_kept = write_at;
      write_at += size;
      kept++;
    }
    at += size;
  }
  if (out_count > 0 && pwrite(fd, out, out_count, FILE_HEADER + out_at) != (ssize_t)out_count)
    return -1;
  if (write_at != 0) {
    put_big_endian(head + 16, last_kept);
    put_big_endian(head + 20, 0);
    put_big_endian(head + 36, write_at);
    if (pwrite(fd, head, STORE_HEADER, FILE_HEADER) != STORE_HEADER) return -1;
    if (ftruncate(fd, FILE_HEADER + write_at) != 0) return -1;
  }
  if (sync && fdatasync(fd) != 0) return -1;
  close(fd);
  return kept;
}

struct record {
  int key;
  unsigned char *data;
};

static int by_key(const void *a, const void *b) {
  int x = ((const struct record *)a)->key, y = ((const struct record *)b)->key;
  return x < y ? -1 : x > y;
}

/* Reads every record of a store file and sorts them by key; answers the keys' checksum in
 * order, as the runtime's figure prints it, and the count in *count. */
static unsigned sort_store(const char *path, int *count) {
  int fd = open(path, O_RDONLY);
  if (fd < 0) return 0;
  off_t end = lseek(fd, 0, SEEK_END);
  size_t capacity = 1024, n = 0;
  struct record *records = malloc(capacity * sizeof *records);
  unsigned char header[BLOCK_HEADER];
  for (off_t at = FILE_HEADER + STORE_HEADER; at + BLOCK_HEADER <= end;) {
    if (pread(fd, header, BLOCK_HEADER, at) != BLOCK_HEADER) break;
    uint32_t size = big_endian(header + 8), length = big_endian(header + 12);
    if (size < BLOCK_HEADER) break;
    if ((int32_t)big_endian(header) > 0 && length >= 4) {
      if (n == capacity) records = realloc(records, (capacity *= 2) * sizeof *records);
      records[n].data = malloc(length);
      if (pread(fd, records[n].data, length, at + BLOCK_HEADER) != (ssize_t)length) break;
      records[n].key = (int)big_endian(records[n].data);
      n++;
    }
    at += size;
  }
  close(fd);
  qsort(records, n, sizeof *records, by_key);
  unsigned check = 0;
  for (size_t i = 0; i < n; i++) {
    check = check * 31 + (unsigned)records[i].key;
    free(records[i].data);
  }
  free(records);
  *count = (int)n;
  return check;
}

/* The file offsets of the record blocks of a store file, in file order; their number. */
static int record_blocks(int fd, off_t *at, int most) {
  off_t end = lseek(fd, 0, SEEK_END);
  unsigned char header[BLOCK_HEADER];
  int n = 0;
  for (off_t p = FILE_HEADER + STORE_HEADER; p + BLOCK_HEADER <= end && n < most;) {
    if (pread(fd, header, BLOCK_HEADER, p) != BLOCK_HEADER) break;
    uint32_t size = big_endian(header + 8);
    if (size < BLOCK_HEADER) break;
    if ((int32_t)big_endian(header) > 0) at[n++] = p;
    p += size;
  }
  return n;
}

/* "set" and "delete" on a store file: the figure counts only the writes. */
static int change_store(const char *what, const char *path) {
  int fd = open(path, O_RDWR);
  if (fd < 0) return 1;
  static off_t at[RECORDS];
  int n = record_blocks(fd, at, RECORDS);
  unsigned char bytes[SIZE];
  memset(bytes, 7, sizeof bytes);
  int count = 0;
  long long start = micros();
  if (strcmp(what, "set") == 0) {
    for (int i = 0; i < n; i++) {
      bytes[0] = (unsigned char)i;
      if (pwrite(fd, bytes, SIZE, at[i] + BLOCK_HEADER) != SIZE) return 1;
      count++;
    }
  } else {
    unsigned char header[BLOCK_HEADER];
    memset(header, 0xff, 4);
    for (int i = n - 1; i >= 0; i -= 2) {
      put_big_endian(header + 4, (uint32_t)i);
      put_big_endian(header + 8, 128);
      put_big_endian(header + 12, 0);
      if (pwrite(fd, header, BLOCK_HEADER, at[i]) != BLOCK_HEADER) return 1;
      count++;
    }
  }
  long long took = micros() - start;
  close(fd);
  printf("%s %lld us %d\n", what, took, count);
  return 0;
}

int main(int argc, char **argv) {
  if (argc == 3 && (strcmp(argv[1], "set") == 0 || strcmp(argv[1], "delete") == 0)) {
    return change_store(argv[1], argv[2]);
  }
  if ((argc == 4 || argc == 5) && strcmp(argv[1], "close") == 0) {
    int n = atoi(argv[2]);
    int sync = argc == 5 && strcmp(argv[4], "sync") == 0;
    if (make_store(argv[3], n) != 0) return 1;
    long long start = micros();
    int kept = pack_store(argv[3], sync);
    long long took = micros() - start;
    if (kept != n - (n + 9) / 10) return 1;
    printf("close%s%d %lld us %d\n", sync ? "sync" : "", n, took, n);
    return 0;
  }
  if (argc == 3 && strcmp(argv[1], "sort") == 0) {
    int n = 0;
    long long start = micros();
    unsigned check = sort_store(argv[2], &n);
    long long took = micros() - start;
    printf("sort%d %lld us %d\n", n, took, (int)check);
    return 0;
  }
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

/* The write paths of a record store in C with the runtime's rollback file: the same store
 * layout (72-byte file header, 40-byte store header, blocks of 128 bytes for 100-byte
 * records) and, for each change, the same system calls as the runtime makes: a replacement in
 * place reads the block, writes the rollback file's head with two sealed entries (the store
 * header and the block; FNV-1a over each entry's first three words and its bytes) in one
 * write, writes the block's header and data, the store header, clears the rollback file's
 * magic and reads the clock for the modification time; a deletion inside the store does the
 * same with the block's header alone; an addition writes the new block and the store header
 * and reads the clock. The store holds n records; then k changes of one kind over the same
 * records as bench/rms/RmsWrites.java ("set": 1 + i * 7919 % (n - 1); "delete": 1 + 2i;
 * "add": k new records). Prints "<kind><n> <microseconds> us <k>"; k = 0 makes the store
 * alone (the baseline of an instruction count).
 *
 *   rms_journal_c set|delete|add <n> <k> <store file> */
#include <fcntl.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>
#include <unistd.h>

enum { FILE_HEADER = 72, STORE_HEADER = 40, BLOCK_HEADER = 16, BLOCK = 128, SIZE = 100 };
enum { MAGIC = 0x524D534A, CHECK = 0x5A17C0DE };

static long long micros(void) {
  struct timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);
  return (long long)t.tv_sec * 1000000 + t.tv_nsec / 1000;
}

static void put(unsigned char *b, uint32_t v) {
  b[0] = (unsigned char)(v >> 24);
  b[1] = (unsigned char)(v >> 16);
  b[2] = (unsigned char)(v >> 8);
  b[3] = (unsigned char)v;
}

static uint32_t fnv1a(uint32_t hash, const unsigned char *b, int n) {
  for (int i = 0; i < n; i++) hash = (hash ^ b[i]) * 0x01000193u;
  return hash;
}

/* An entry {offset, count, number, sum} + count bytes at e, the bytes already in place. */
static int seal(unsigned char *e, int offset, int count, int number) {
  put(e, (uint32_t)offset);
  put(e + 4, (uint32_t)count);
  put(e + 8, (uint32_t)number);
  put(e + 12, fnv1a(fnv1a(0x811C9DC5u, e, 12), e + 16, count));
  return 16 + count;
}

static int store, journal;
static unsigned char header[STORE_HEADER];
static int records, next_id, last_block, free_head, data_end, version, number;

static void put_header(void) {
  struct timespec now;
  clock_gettime(CLOCK_REALTIME, &now);
  long long ms = (long long)now.tv_sec * 1000 + now.tv_nsec / 1000000;
  put(header, (uint32_t)records);
  put(header + 8, (uint32_t)version);
  put(header + 12, (uint32_t)next_id);
  put(header + 16, (uint32_t)last_block);
  put(header + 20, (uint32_t)free_head);
  put(header + 24, (uint32_t)(ms >> 32));
  put(header + 28, (uint32_t)ms);
  put(header + 32, STORE_HEADER);
  put(header + 36, (uint32_t)data_end);
}

/* One change that overwrites count bytes at data offset at (a block's header, or its header
 * and data) with bytes, old holding the save bytes read there: saved with the store header,
 * then written, then the header, then the clearing. */
static int overwrite(int at, const unsigned char *old, int save, const unsigned char *bytes,
                     int count) {
  unsigned char first[16 + 16 + STORE_HEADER + 16 + BLOCK];
  memcpy(first + 16 + 16 + STORE_HEADER + 16, old, (size_t)save);
  number++;
  put(first, MAGIC);
  put(first + 4, (uint32_t)number);
  put(first + 8, (uint32_t)data_end);
  put(first + 12, (uint32_t)(number ^ data_end ^ CHECK));
  memcpy(first + 32, header, STORE_HEADER);
  int length = 16 + seal(first + 16, 0, STORE_HEADER, number);
  length += seal(first + length, at, save, number);
  if (pwrite(journal, first, (size_t)length, 0) != length) return -1;
  if (pwrite(store, bytes, (size_t)count, FILE_HEADER + at) != count) return -1;
  version++;
  put_header();
  if (pwrite(store, header, STORE_HEADER, FILE_HEADER) != STORE_HEADER) return -1;
  static const unsigned char cleared[4];
  return pwrite(journal, cleared, 4, 0) == 4 ? 0 : -1;
}

static int add(const unsigned char *data) {
  unsigned char block[BLOCK] = {0};
  put(block, (uint32_t)next_id);
  put(block + 4, (uint32_t)last_block);
  put(block + 8, BLOCK);
  put(block + 12, SIZE);
  memcpy(block + BLOCK_HEADER, data, SIZE);
  if (pwrite(store, block, BLOCK, FILE_HEADER + data_end) != BLOCK) return -1;
  last_block = data_end;
  data_end += BLOCK;
  next_id++;
  records++;
  version++;
  put_header();
  return pwrite(store, header, STORE_HEADER, FILE_HEADER) == STORE_HEADER ? 0 : -1;
}

static int block_of(int id) { return STORE_HEADER + (id - 1) * BLOCK; }

int main(int argc, char **argv) {
  if (argc != 5) {
    fprintf(stderr, "usage: rms_journal_c set|delete|add <n> <k> <store file>\n");
    return 2;
  }
  const char *kind = argv[1];
  int n = atoi(argv[2]), k = atoi(argv[3]);
  char journal_path[4096];
  snprintf(journal_path, sizeof journal_path, "%s.journal", argv[4]);
  unlink(argv[4]);
  unlink(journal_path);
  store = open(argv[4], O_RDWR | O_CREAT | O_EXCL, 0600);
  journal = open(journal_path, O_RDWR | O_CREAT | O_EXCL, 0600);
  if (store < 0 || journal < 0) return 1;
  unsigned char file_header[FILE_HEADER] = {'R', 'M', 'S', '0'};
  unsigned char reserve[2048] = {0};
  if (pwrite(store, file_header, FILE_HEADER, 0) != FILE_HEADER ||
      pwrite(journal, reserve, sizeof reserve, 0) != (ssize_t)sizeof reserve)
    return 1;
  next_id = 1;
  data_end = STORE_HEADER;
  unsigned char data[SIZE];
  for (int i = 0; i < SIZE; i++) data[i] = (unsigned char)i;
  for (int i = 0; i < n; i++)
    if (add(data) != 0) return 1;
  long long start = micros();
  for (int i = 0; i < k; i++) {
    int failed;
    if (strcmp(kind, "set") == 0) {
      int at = block_of(1 + (int)((long long)i * 7919 % (n - 1)));
      unsigned char old[BLOCK], bytes[BLOCK_HEADER + SIZE];
      if (pread(store, old, BLOCK, FILE_HEADER + at) != BLOCK) return 1;
      memcpy(bytes, old, BLOCK_HEADER);
      data[0] = (unsigned char)i;
      memcpy(bytes + BLOCK_HEADER, data, SIZE);
      failed = overwrite(at, old, BLOCK, bytes, BLOCK_HEADER + SIZE);
    } else if (strcmp(kind, "delete") == 0) {
      int at = block_of(1 + 2 * i);
      unsigned char old[BLOCK_HEADER], h[BLOCK_HEADER];
      if (pread(store, old, BLOCK_HEADER, FILE_HEADER + at) != BLOCK_HEADER) return 1;
      memcpy(h, old, BLOCK_HEADER);
      put(h, 0xFFFFFFFFu);
      put(h + 12, (uint32_t)free_head);
      free_head = at;
      records--;
      failed = overwrite(at, old, BLOCK_HEADER, h, BLOCK_HEADER);
    } else {
      failed = add(data);
    }
    if (failed) return 1;
  }
  long long took = micros() - start;
  printf("%s%d %lld us %d\n", kind, n, took, k);
  close(store);
  close(journal);
  return 0;
}

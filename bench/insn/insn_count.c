/* A qemu plugin that counts the guest instructions a program runs and prints
 * "instructions <n>" on stderr when it ends. With the argument "blocks=<file>" it also
 * writes, for every translated block, "<address in hex> <instructions run there>" into that
 * file, which bench/insn-profile sums by function; with "tbs=<file>" it writes for every block
 * that ran "<address> <instructions in it> <runs> <its last instruction word>", all in hex, from
 * which bench/page-check finds the hot blocks that leave for another 4 KB page (qemu does not
 * chain such a jump to the next block). With "counts=<file>" a thread of the plugin waits for
 * a file "<file>.ask" to appear and then writes "instructions <n>" and "translations <n>" (the
 * blocks translated so far) into <file>, every block translated so far ("<address> <length>")
 * into <file>.blocks, and removes the .ask file, so that a runner takes the
 * counts at a moment of the run it chooses (bench/firstframe/run at the first paint).
 * bench/benchmark.py builds it for the host and
 * loads it through QEMU_PLUGIN, so that every qemu-arm a run starts (also the one inside
 * scripts/run-jar) counts; the count does not depend on the machine's load, where the clock
 * does.
 *
 * Only the few calls of qemu's plugin interface (version 1) that counting needs are declared
 * here, as qemu-plugin.h declares them: no header of qemu is installed on the build machine.
 * Each translated block adds its number of instructions to the count each time it runs (an
 * inline add, no call). Threads running at the same moment may lose an add now and then;
 * the runtime's Java threads run one at a time, so its counts are exact but for that. */
#include <stddef.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <pthread.h>
#include <unistd.h>

typedef uint64_t qemu_plugin_id_t;
struct qemu_plugin_tb;
enum qemu_plugin_op { QEMU_PLUGIN_INLINE_ADD_U64 };
typedef void (*qemu_plugin_vcpu_tb_trans_cb_t)(qemu_plugin_id_t id, struct qemu_plugin_tb *tb);
typedef void (*qemu_plugin_udata_cb_t)(qemu_plugin_id_t id, void *userdata);

void qemu_plugin_register_vcpu_tb_trans_cb(qemu_plugin_id_t id,
                                           qemu_plugin_vcpu_tb_trans_cb_t cb);
size_t qemu_plugin_tb_n_insns(const struct qemu_plugin_tb *tb);
uint64_t qemu_plugin_tb_vaddr(const struct qemu_plugin_tb *tb);
void qemu_plugin_register_vcpu_tb_exec_inline(struct qemu_plugin_tb *tb, enum qemu_plugin_op op,
                                              void *ptr, uint64_t imm);
void qemu_plugin_register_atexit_cb(qemu_plugin_id_t id, qemu_plugin_udata_cb_t cb,
                                    void *userdata);
struct qemu_plugin_insn;
struct qemu_plugin_insn *qemu_plugin_tb_get_insn(const struct qemu_plugin_tb *tb, size_t idx);
const void *qemu_plugin_insn_data(const struct qemu_plugin_insn *insn);
size_t qemu_plugin_insn_size(const struct qemu_plugin_insn *insn);

#define EXPORTED __attribute__((visibility("default")))

EXPORTED int qemu_plugin_version = 1;

static uint64_t instructions;

/* One translated block: where it starts, its length, and how many times it ran. Blocks are
 * never freed: a program translates some tens of thousands. Translation holds qemu's lock,
 * so the list grows one block at a time. */
struct block {
  uint64_t address;
  uint64_t length;
  uint64_t runs;
  uint32_t last;
  struct block *next;
};

static const char *blocks_file;
static const char *tbs_file;
static const char *counts_file;
static uint64_t translations;
static struct block *blocks;

static void translated(qemu_plugin_id_t id, struct qemu_plugin_tb *tb) {
  (void)id;
  translations++;
  qemu_plugin_register_vcpu_tb_exec_inline(tb, QEMU_PLUGIN_INLINE_ADD_U64, &instructions,
                                           qemu_plugin_tb_n_insns(tb));
  if (blocks_file || tbs_file || counts_file) {
    struct block *b = calloc(1, sizeof *b);
    if (!b) return;
    b->address = qemu_plugin_tb_vaddr(tb);
    b->length = qemu_plugin_tb_n_insns(tb);
    if (b->length) {
      const struct qemu_plugin_insn *insn = qemu_plugin_tb_get_insn(tb, b->length - 1);
      if (qemu_plugin_insn_size(insn) == 4) memcpy(&b->last, qemu_plugin_insn_data(insn), 4);
    }
    b->next = blocks;
    __atomic_store_n(&blocks, b, __ATOMIC_RELEASE);
    qemu_plugin_register_vcpu_tb_exec_inline(tb, QEMU_PLUGIN_INLINE_ADD_U64, &b->runs, 1);
  }
}

static void ended(qemu_plugin_id_t id, void *userdata) {
  (void)id;
  (void)userdata;
  fprintf(stderr, "instructions %llu\n", (unsigned long long)instructions);
  FILE *out = blocks_file ? fopen(blocks_file, "w") : NULL;
  if (out) {
    for (struct block *b = blocks; b; b = b->next) {
      if (b->runs) {
        fprintf(out, "%llx %llu\n", (unsigned long long)b->address,
                (unsigned long long)(b->runs * b->length));
      }
    }
    fclose(out);
  }
  out = tbs_file ? fopen(tbs_file, "w") : NULL;
  if (out) {
    for (struct block *b = blocks; b; b = b->next) {
      if (b->runs) {
        fprintf(out, "%llx %llx %llx %x\n", (unsigned long long)b->address,
                (unsigned long long)b->length, (unsigned long long)b->runs, b->last);
      }
    }
    fclose(out);
  }
}

/* Answers "<file>.ask" with the counts of the moment, as long as the program runs. */
static void *answer_requests(void *unused) {
  (void)unused;
  char ask[4096];
  snprintf(ask, sizeof ask, "%s.ask", counts_file);
  for (;;) {
    usleep(1000);
    if (access(ask, F_OK) != 0) continue;
    char part[4096 + 8];
    snprintf(part, sizeof part, "%s.part", counts_file);
    FILE *out = fopen(part, "w");
    if (!out) continue;
    fprintf(out, "instructions %llu\ntranslations %llu\n", (unsigned long long)instructions,
            (unsigned long long)translations);
    fclose(out);
    snprintf(part, sizeof part, "%s.blocks", counts_file);
    out = fopen(part, "w");
    if (out) {
      for (struct block *b = __atomic_load_n(&blocks, __ATOMIC_ACQUIRE); b; b = b->next) {
        fprintf(out, "%llx %llu\n", (unsigned long long)b->address, (unsigned long long)b->length);
      }
      fclose(out);
    }
    snprintf(part, sizeof part, "%s.part", counts_file);
    rename(part, counts_file);
    unlink(ask);
  }
  return NULL;
}

EXPORTED int qemu_plugin_install(qemu_plugin_id_t id, const void *info, int argc, char **argv) {
  (void)info;
  for (int i = 0; i < argc; i++) {
    if (strncmp(argv[i], "blocks=", 7) == 0) blocks_file = argv[i] + 7;
    if (strncmp(argv[i], "tbs=", 4) == 0) tbs_file = argv[i] + 4;
    if (strncmp(argv[i], "counts=", 7) == 0) counts_file = argv[i] + 7;
  }
  if (counts_file) {
    pthread_t thread;
    if (pthread_create(&thread, NULL, answer_requests, NULL) == 0) pthread_detach(thread);
  }
  qemu_plugin_register_vcpu_tb_trans_cb(id, translated);
  qemu_plugin_register_atexit_cb(id, ended, NULL);
  return 0;
}

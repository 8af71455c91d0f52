/* The C side of bench/monitors: `monitors_c <kind> <calls>`, kind plain (a call the compiler
 * keeps out of line) or mutex (the same call taking and releasing a pthread mutex around its
 * work). Prints "<kind> <us> us <sum>". */
#include <pthread.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>

static volatile int total;
static pthread_mutex_t lock = PTHREAD_MUTEX_INITIALIZER;

__attribute__((noinline)) static void plain(int n) { total += n; }

__attribute__((noinline)) static void locked(int n) {
  pthread_mutex_lock(&lock);
  total += n;
  pthread_mutex_unlock(&lock);
}

int main(int argc, char **argv) {
  if (argc < 3) return 2;
  int calls = atoi(argv[2]);
  int mutex = strcmp(argv[1], "mutex") == 0;
  struct timespec a, b;
  clock_gettime(CLOCK_MONOTONIC, &a);
  for (int i = 0; i < calls; i++) {
    if (mutex)
      locked(i);
    else
      plain(i);
  }
  clock_gettime(CLOCK_MONOTONIC, &b);
  long us = (b.tv_sec - a.tv_sec) * 1000000L + (b.tv_nsec - a.tv_nsec) / 1000;
  printf("%s %ld us %d\n", argv[1], us, total);
  return 0;
}

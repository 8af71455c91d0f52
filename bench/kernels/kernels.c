/* The benchmark kernels of Kernels.java in C, for gcc -O2: the same work, the same output
 * lines "<kernel> <milliseconds> ms <checksum>", the same checksums. Java's wrapping int
 * arithmetic is done in unsigned types. */
#include <math.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>

static int sieve(int repeats) {
  int count = 0;
  for (int r = 0; r < repeats; r++) {
    enum { N = 100000 };
    unsigned char* composite = calloc(N, 1);
    count = 0;
    for (int i = 2; i < N; i++) {
      if (!composite[i]) {
        count++;
        for (int j = i + i; j < N; j += i) composite[j] = 1;
      }
    }
    free(composite);
  }
  return count;
}

static int loops(int repeats) {
  unsigned sum = 0;
  for (int r = 0; r < repeats; r++)
    for (int i = 0; i < 600; i++)
      for (int j = 0; j < 500; j++) {
        sum += (unsigned)(i * j) ^ (unsigned)(i + j);
        sum -= (unsigned)(j >> 2);
      }
  return (int)sum;
}

static int logic(int repeats) {
  unsigned total = 0;
  for (int r = 0; r < repeats; r++)
    for (int n = 1; n < 3000; n++) {
      unsigned x = (unsigned)n;
      while (x != 1) {
        x = (x & 1) == 0 ? x >> 1 : 3 * x + 1;
        total++;
      }
      int bits = 0;
      for (unsigned v = (unsigned)n * 0x9e3779b1u; v != 0; v &= v - 1) bits++;
      if (bits > 16 && (n % 3 == 0 || n % 7 == 0)) total ^= (unsigned)bits;
    }
  return (int)total;
}

/* Virtual and interface calls become calls through function pointers. */
typedef int (*step_fn)(int);
static int add_apply(int x) { return x + 3; }
static int twice_apply(int x) { return add_apply(x) * 2 & 0xffff; }
static int fib(int n) { return n < 2 ? n : fib(n - 1) + fib(n - 2); }

static int calls(int repeats) {
  static volatile step_fn steps[2] = {add_apply, twice_apply};
  static volatile step_fn add = twice_apply;
  int sum = 0;
  for (int r = 0; r < repeats; r++) {
    sum += fib(20);
    for (int i = 0; i < 20000; i++) sum = steps[i & 1](sum) + add(i);
  }
  return sum;
}

static int float_math(int repeats) {
  int inside = 0;
  float f = 0.5f;
  for (int r = 0; r < repeats; r++) {
    inside = 0;
    for (int py = 0; py < 40; py++)
      for (int px = 0; px < 60; px++) {
        double cx = -2.0 + px * 0.05, cy = -1.0 + py * 0.05, x = 0.0, y = 0.0;
        int i = 0;
        while (i < 50 && x * x + y * y <= 4.0) {
          double t = x * x - y * y + cx;
          y = 2.0 * x * y + cy;
          x = t;
          i++;
        }
        if (i == 50) inside++;
      }
    for (int i = 0; i < 5000; i++) f = f * 3.7f * (1.0f - f);
  }
  return inside * 1000 + (int)(f * 1000.0f);
}

/* A growing character buffer, as StringBuffer keeps one. */
struct buffer {
  unsigned short* chars;
  int length, capacity;
};

static void append_char(struct buffer* b, unsigned short c) {
  if (b->length == b->capacity) {
    b->capacity = b->capacity * 2 + 2;
    b->chars = realloc(b->chars, (size_t)b->capacity * sizeof *b->chars);
  }
  b->chars[b->length++] = c;
}

static void append_int(struct buffer* b, int value) {
  char digits[12];
  int n = snprintf(digits, sizeof digits, "%d", value);
  for (int i = 0; i < n; i++) append_char(b, (unsigned short)digits[i]);
}

static int strings(int repeats) {
  int total = 0;
  for (int r = 0; r < repeats; r++) {
    struct buffer b = {malloc(16 * sizeof(unsigned short)), 0, 16};
    for (int i = 0; i < 2000; i++) {
      append_int(&b, i * 7919);
      append_char(&b, ',');
      append_char(&b, 'x');
    }
    total += b.length;
    for (int i = 0; i < b.length; i += 3) total += b.chars[i];
    free(b.chars);
  }
  return total;
}

struct node {
  int value;
  struct node* next;
};

static int allocation(int repeats) {
  int sum = 0;
  for (int r = 0; r < repeats; r++)
    for (int round = 0; round < 20; round++) {
      struct node* list = NULL;
      for (int i = 0; i < 1000; i++) {
        struct node* n = malloc(sizeof *n);
        n->value = i;
        n->next = list;
        list = n;
      }
      int length = 16 + round;
      int* counts = calloc((size_t)length, sizeof *counts);
      for (struct node* n = list; n; n = n->next) counts[n->value % length]++;
      sum += counts[round] + list->value;
      while (list) {
        struct node* next = list->next;
        free(list);
        list = next;
      }
      free(counts);
    }
  return sum;
}

/* Decimal text of doubles both ways (17 significant digits, which read back exactly), square
   roots and sines. */
static int numbers(int repeats) {
  int sum = 0;
  char text[32];
  for (int r = 0; r < repeats; r++) {
    double d = 0.1;
    for (int i = 0; i < 100; i++) {
      d = d * 1.37 + 0.001 * i;
      snprintf(text, sizeof text, "%.17g", d);
      if (strtod(text, NULL) == d) sum++;
      sum += (int)(sqrt(d) * 10.0) + (int)(sin(d) * 1000.0);
    }
  }
  return sum;
}

static const struct {
  const char* name;
  int (*run)(int);
} kernels[] = {
    {"sieve", sieve}, {"loops", loops},     {"logic", logic},           {"calls", calls},
    {"float", float_math}, {"strings", strings}, {"alloc", allocation}, {"numbers", numbers},
};

static long long milliseconds(void) {
  struct timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);
  return (long long)t.tv_sec * 1000 + t.tv_nsec / 1000000;
}

int main(int argc, char** argv) {
  for (size_t k = 0; k < sizeof kernels / sizeof kernels[0]; k++) {
    int wanted = argc == 1;
    for (int a = 1; a < argc; a++) wanted |= strcmp(argv[a], kernels[k].name) == 0;
    if (!wanted) continue;
    kernels[k].run(1);
    long long start = milliseconds();
    int checksum = kernels[k].run(40);
    printf("%s %lld ms %d\n", kernels[k].name, milliseconds() - start, checksum);
  }
  return 0;
}

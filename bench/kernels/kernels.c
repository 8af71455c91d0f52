/* The benchmark kernels of Kernels.java in C, for gcc -O2: the same work, the same output
 * lines "<kernel> <milliseconds> ms <checksum>", the same checksums. Java's wrapping int
 * arithmetic is done in unsigned types. */
#include <math.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>

/* The count starts again in each repeat, so the result is that of one pass whatever the number of
   repeats: 9592 primes below 100000. */
static int sieve(int repeats) {
  int count = 0;
  for (int r = 0; r < repeats; r++) {
    enum { N = 100000 };
    /* The flags must start at zero: an entry still zero when i reaches it has no smaller divisor
       and is prime. */
    unsigned char* composite = calloc(N, 1);
    count = 0;
    for (int i = 2; i < N; i++) {
      if (!composite[i]) {
        count++;
        /* Starting at i + i keeps j within int. Starting at i * i would overflow for primes above
           46340. */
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
        /* The products stay small (at most 599 * 499 = 298901), but the sum may pass the int
           range, so it is kept unsigned, where wrapping is defined. */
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
      /* Counts the steps of the 3x + 1 sequence down to 1. For n = 6 it runs 6, 3, 10, 5, 16, 8,
         4, 2, 1, which adds 8; n = 1 adds nothing. */
      while (x != 1) {
        x = (x & 1) == 0 ? x >> 1 : 3 * x + 1;
        total++;
      }
      int bits = 0;
      /* v & (v - 1) clears the lowest set bit, so the loop runs once per set bit: 12 becomes 8,
         then 0, giving 2. */
      for (unsigned v = (unsigned)n * 0x9e3779b1u; v != 0; v &= v - 1) bits++;
      if (bits > 16 && (n % 3 == 0 || n % 7 == 0)) total ^= (unsigned)bits;
    }
  return (int)total;
}

/* Virtual and interface calls become calls through function pointers. */
typedef int (*step_fn)(int);
static int add_apply(int x) { return x + 3; }
/* The multiplication binds before the mask, so x = 5 gives (8 * 2) & 0xffff = 16. The mask bounds
   the running sum in calls. */
static int twice_apply(int x) { return add_apply(x) * 2 & 0xffff; }
static int fib(int n) { return n < 2 ? n : fib(n - 1) + fib(n - 2); }

static int calls(int repeats) {
  /* The pointers are volatile so that gcc must load them at each call and cannot resolve or inline
     the target. */
  static volatile step_fn steps[2] = {add_apply, twice_apply};
  static volatile step_fn add = twice_apply;
  int sum = 0;
  for (int r = 0; r < repeats; r++) {
    sum += fib(20);
    /* sum is replaced here, not added to; the value from fib only seeds the chain. In the first
       repeat 6765 becomes add_apply(6765) + twice_apply(0) = 6768 + 6 = 6774. Note that add points
       to twice_apply. */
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
        /* Iterates one point of a 60 by 40 Mandelbrot grid until it leaves the circle of radius 2
           or reaches 50 steps; those that reach 50 count as inside. */
        while (i < 50 && x * x + y * y <= 4.0) {
          double t = x * x - y * y + cx;
          y = 2.0 * x * y + cy;
          x = t;
          i++;
        }
        if (i == 50) inside++;
      }
    /* f is not reset between repeats, so the result depends on their number. The factor 3.7 keeps
       f between 0 and 1 and magnifies rounding differences, so the checksum shows any departure in
       float arithmetic. */
    for (int i = 0; i < 5000; i++) f = f * 3.7f * (1.0f - f);
  }
  /* f is below 1, so its thousandths fill the last three decimal digits without reaching the count
     of points. */
  return inside * 1000 + (int)(f * 1000.0f);
}

/* A growing character buffer, as StringBuffer keeps one. */
struct buffer {
  unsigned short* chars;
  int length, capacity;
};

static void append_char(struct buffer* b, unsigned short c) {
  if (b->length == b->capacity) {
    /* Grows 16, 34, 70 and so on; the + 2 lets even a capacity of 0 grow. */
    b->capacity = b->capacity * 2 + 2;
    b->chars = realloc(b->chars, (size_t)b->capacity * sizeof *b->chars);
  }
  b->chars[b->length++] = c;
}

static void append_int(struct buffer* b, int value) {
  /* Room for the longest int, "-2147483648" with 11 characters, and the terminating zero. */
  char digits[12];
  int n = snprintf(digits, sizeof digits, "%d", value);
  for (int i = 0; i < n; i++) append_char(b, (unsigned short)digits[i]);
}

static int strings(int repeats) {
  int total = 0;
  for (int r = 0; r < repeats; r++) {
    /* The buffer starts small in each repeat, so growing and copying it is part of the measured
       work. */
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
        /* Prepending leaves the last value, 999, at the head, which is what list->value reads
           below. */
        n->next = list;
        list = n;
      }
      int length = 16 + round;
      int* counts = calloc((size_t)length, sizeof *counts);
      /* The values are never negative, so the remainder is a valid index, and round is always
         below length. In round 0 there are 16 counters and counter 0 ends at 63, so the round adds
         63 + 999. */
      for (struct node* n = list; n; n = n->next) counts[n->value % length]++;
      sum += counts[round] + list->value;
      while (list) {
        /* The link is read before free, after which the node may not be touched. */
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
  /* Large enough for 17 digits with sign, point, a three-digit exponent and the terminating zero. */
  char text[32];
  for (int r = 0; r < repeats; r++) {
    double d = 0.1;
    for (int i = 0; i < 100; i++) {
      d = d * 1.37 + 0.001 * i;
      snprintf(text, sizeof text, "%.17g", d);
      /* 17 significant digits identify a double exactly, so each number that reads back adds one. */
      if (strtod(text, NULL) == d) sum++;
      sum += (int)(sqrt(d) * 10.0) + (int)(sin(d) * 1000.0);
    }
  }
  return sum;
}

/* The string kernel set: Java strings are UTF-16, so the C works on unsigned short arrays. */

static unsigned short* utf16_of(const char* text, int* length) {
  int n = (int)strlen(text);
  /* The extra element keeps the request above zero bytes for a text of length 0. It is not a
     terminator and is never written: callers use the length, and free the array. */
  unsigned short* chars = malloc((size_t)(n + 1) * sizeof *chars);
  /* Going through unsigned char stops bytes above 127 from being sign-extended. */
  for (int i = 0; i < n; i++) chars[i] = (unsigned char)text[i];
  *length = n;
  return chars;
}

/* The same formula as Java's String.hashCode: "ab" gives 97 * 31 + 98 = 3105. Unsigned arithmetic
   gives the wrapping that Java defines. */
static int hash_of(const unsigned short* chars, int length) {
  unsigned h = 0;
  for (int i = 0; i < length; i++) h = 31 * h + chars[i];
  return (int)h;
}

static int string_hashing(int repeats) {
  unsigned short* words[64];
  int lengths[64];
  for (int w = 0; w < 64; w++) {
    lengths[w] = 10 + w;
    words[w] = malloc((size_t)lengths[w] * sizeof **words);
    /* Lengths run from 10 to 73 and each word starts at a different offset in the alphabet; word 0
       begins "aho". */
    for (int i = 0; i < lengths[w]; i++) words[w][i] = (unsigned short)('a' + (i * 7 + w) % 26);
  }
  unsigned total = 0;
  for (int r = 0; r < repeats; r++)
    for (int round = 0; round < 40; round++)
      for (int w = 0; w < 64; w++) total += (unsigned)hash_of(words[w], lengths[w]);
  for (int w = 0; w < 64; w++) free(words[w]);
  return (int)total;
}

/* A start at or beyond length gives -1, so callers can pass at + 1 after a match on the last
   character. */
static int index_of_char(const unsigned short* text, int length, unsigned short c, int from) {
  for (int i = from; i < length; i++)
    if (text[i] == c) return i;
  return -1;
}

static int index_of(const unsigned short* text, int length, const unsigned short* needle,
                    int needle_length, int from) {
  /* The bound stops the inner loop from reading past the text, and turns negative when the needle
     is longer than the text, which then gives -1. */
  for (int i = from; i <= length - needle_length; i++) {
    int k = 0;
    while (k < needle_length && text[i + k] == needle[k]) k++;
    if (k == needle_length) return i;
  }
  return -1;
}

static int string_searching(int repeats) {
  enum { N = 4000 };
  unsigned short* text = malloc(N * sizeof *text);
  for (int i = 0; i < N; i++) text[i] = (unsigned short)('a' + (i * i + i / 7) % 23);
  const char* names[] = {"ab", "qrs", "aaa", "kol"};
  unsigned short* needles[4];
  int needle_lengths[4];
  for (int n = 0; n < 4; n++) needles[n] = utf16_of(names[n], &needle_lengths[n]);
  unsigned total = 0;
  for (int r = 0; r < repeats; r++) {
    /* Adds the position of every match, and restarts one place after it, so overlapping matches
       count too: "aaa" in "aaaa" would be found at 0 and 1. */
    for (int c = 'a'; c < 'a' + 5; c++)
      for (int at = index_of_char(text, N, (unsigned short)c, 0); at >= 0;
           at = index_of_char(text, N, (unsigned short)c, at + 1))
        total += (unsigned)at;
    for (int n = 0; n < 4; n++)
      for (int at = index_of(text, N, needles[n], needle_lengths[n], 0); at >= 0;
           at = index_of(text, N, needles[n], needle_lengths[n], at + 1))
        total += (unsigned)at;
  }
  for (int n = 0; n < 4; n++) free(needles[n]);
  free(text);
  return (int)total;
}

static void append_chars(struct buffer* b, const unsigned short* chars, int n) {
  if (b->length + n > b->capacity) {
    int grown = b->capacity * 2 + 2;
    /* Takes the exact size when doubling is not enough: capacity 16 with 10 characters held and 40
       to add needs 50, more than 34. */
    b->capacity = grown > b->length + n ? grown : b->length + n;
    b->chars = realloc(b->chars, (size_t)b->capacity * sizeof *b->chars);
  }
  memcpy(b->chars + b->length, chars, (size_t)n * sizeof *chars);
  b->length += n;
}

static int string_appending(int repeats) {
  const char* names[] = {"alpha", "be", "gamma-delta", ""};
  unsigned short* words[4];
  int word_lengths[4];
  for (int w = 0; w < 4; w++) words[w] = utf16_of(names[w], &word_lengths[w]);
  unsigned total = 0;
  for (int r = 0; r < repeats; r++) {
    struct buffer b = {malloc(16 * sizeof(unsigned short)), 0, 16};
    for (int i = 0; i < 1500; i++) {
      /* Multiplying as unsigned makes the texts those of 0, -7919, -15838 and so on without signed
         overflow. */
      append_int(&b, (int)((unsigned)i * (unsigned)-7919));
      append_chars(&b, words[i & 3], word_lengths[i & 3]);
    }
    total += (unsigned)b.length + b.chars[b.length / 2];
    free(b.chars);
  }
  for (int w = 0; w < 4; w++) free(words[w]);
  return (int)total;
}

static int integer_texts(int repeats) {
  unsigned total = 0;
  char text[16];
  for (int r = 0; r < repeats; r++)
    for (int i = 0; i < 2000; i++) {
      /* The numbers run from -50000000 to 159353271, all within int, so signs and different
         lengths are both covered. */
      int n = snprintf(text, sizeof text, "%d", i * 104729 - 50000000);
      /* Mixing in the length n makes the checksum depend on the formatted text as well as on the
         parsed value. */
      total += (unsigned)((int)strtol(text, NULL, 10) ^ n);
    }
  return (int)total;
}

/* The shortest "%.*g" text that reads back, as Double.toString's digits are the shortest. */
static int significant_digits(const char* text) {
  /* Counts from the first to the last nonzero digit, so leading and trailing zeros do not matter:
     "0.00120" and "12e5" both give 2, and a text of zeros gives 0. */
  int first = -1, last = -1, point = -1;
  for (int i = 0; text[i] && text[i] != 'e'; i++) {
    if (text[i] == '.') point = i;
    if (text[i] >= '1' && text[i] <= '9') {
      if (first < 0) first = i;
      last = i;
    }
  }
  if (first < 0) return 0;
  int digits = last - first + 1;
  /* The point is taken off only when it lies inside the counted span: "10.5" spans 4 characters
     and has 3 digits, while in "0.12" the point comes before the span. */
  return point > first && point < last ? digits - 1 : digits;
}

static int double_texts(int repeats) {
  int total = 0;
  char text[32];
  for (int r = 0; r < repeats; r++) {
    double d = 0.1;
    for (int i = 0; i < 200; i++) {
      d = d * 1.37 + 0.001 * i;
      /* Tries longer texts until one reads back as d. 17 digits always suffice, so text holds a
         matching number when the loop ends. */
      for (int digits = 1; digits <= 17; digits++) {
        snprintf(text, sizeof text, "%.*g", digits, d);
        if (strtod(text, NULL) == d) break;
      }
      total += significant_digits(text);
      if (strtod(text, NULL) == d) total++;
    }
  }
  return total;
}

static int image_filter(int repeats) {
  enum { W = 96, H = 64 };
  static int a[H][W], b[H][W];
  /* Pointers to rows let the two images change roles after each pass without copying. */
  int (*image)[W] = a, (*blurred)[W] = b;
  unsigned seed = 12345;
  for (int y = 0; y < H; y++)
    for (int x = 0; x < W; x++) {
      seed = seed * 1103515245u + 12345u;
      image[y][x] = (int)(seed >> 8);
    }
  unsigned checksum = 0;
  for (int r = 0; r < repeats; r++) {
    /* Only inner pixels are written. The border of b stays zero and that of a keeps its seeded
       values, and the checksum below covers the borders too. */
    for (int y = 1; y < H - 1; y++)
      for (int x = 1; x < W - 1; x++) {
        int red = 0, green = 0, blue = 0;
        for (int dy = -1; dy <= 1; dy++)
          for (int dx = -1; dx <= 1; dx++) {
            /* The weights are 4 in the centre, 2 at the sides and 1 in the corners, 16 in all;
               hence the shift by 4 below, which brings each sum back to at most 255. */
            int weight = (2 - abs(dx)) * (2 - abs(dy));
            int p = image[y + dy][x + dx];
            red += (p >> 16 & 0xFF) * weight;
            green += (p >> 8 & 0xFF) * weight;
            blue += (p & 0xFF) * weight;
          }
        blurred[y][x] = red >> 4 << 16 | green >> 4 << 8 | blue >> 4;
      }
    for (int y = 0; y < H; y++)
      for (int x = 0; x < W; x++) checksum = checksum * 31 + (unsigned)blurred[y][x];
    int (*t)[W] = image;
    image = blurred;
    blurred = t;
  }
  return (int)checksum;
}

static int vertex_transform(int repeats) {
  enum { COUNT = 400 };
  int* model = malloc(3 * COUNT * sizeof *model);
  int* screen = calloc(2 * COUNT, sizeof *screen);
  unsigned seed = 99;
  for (int i = 0; i < 3 * COUNT; i++) {
    seed = seed * 1103515245u + 12345u;
    /* The remainder keeps the sign of the seed, so coordinates lie between -1023 and 1023. */
    model[i] = ((int)seed >> 12) % 1024;
  }
  int sine[64];
  for (int i = 0; i < 64; i++) {
    int t = i < 32 ? i : 64 - i;
    /* A parabola stands in for the sine, with 4096 as 1.0: entry 8 is 4096 * 8 * 24 / 256 = 3072,
       entry 16 is 4096, and entry 40 is -3072. */
    int s = 4096 * t * (32 - t) / 256;
    sine[i] = i < 32 ? s : -s;
  }
  int matrix[9];
  unsigned checksum = 0;
  for (int r = 0; r < repeats; r++)
    for (int frame = 0; frame < 8; frame++) {
      int a = (r * 8 + frame) & 63, b = (a * 3) & 63;
      /* 64 entries make a full turn, so the cosine is the sine 16 entries further on; the mask
         wraps the index. */
      int sa = sine[a], ca = sine[(a + 16) & 63], sb = sine[b], cb = sine[(b + 16) & 63];
      matrix[0] = ca;
      matrix[1] = 0;
      matrix[2] = sa;
      matrix[3] = sa * sb >> 12;
      matrix[4] = cb;
      matrix[5] = -ca * sb >> 12;
      matrix[6] = -sa * cb >> 12;
      matrix[7] = sb;
      matrix[8] = ca * cb >> 12;
      for (int i = 0, j = 0; i < 3 * COUNT; i += 3, j += 2) {
        int x = model[i], y = model[i + 1], z = model[i + 2];
        /* The additions bind before the shift, so the three products are summed at full precision
           and scaled down once. */
        int tx = matrix[0] * x + matrix[1] * y + matrix[2] * z >> 12;
        int ty = matrix[3] * x + matrix[4] * y + matrix[5] * z >> 12;
        /* Each matrix factor is at most 4096 in size, so the rotated depth stays within 3069
           either way. Adding 4096 therefore keeps tz positive, and the divisions below never meet
           zero. */
        int tz = (matrix[6] * x + matrix[7] * y + matrix[8] * z >> 12) + 4096;
        /* Projects around the point (120, 160): tx = 100 at tz = 4096 gives 120 + 25600 / 4096 =
           126. */
        screen[j] = 120 + (tx << 8) / tz;
        screen[j + 1] = 160 + (ty << 8) / tz;
      }
      for (int j = 0; j < 2 * COUNT; j++) checksum += (unsigned)(screen[j] * (j & 7));
    }
  free(model);
  free(screen);
  return (int)checksum;
}

static int byte_parser(int repeats) {
  enum { N = 20000 };
  signed char* data = calloc(N, 1);
  int length = 0;
  unsigned seed = 7;
  /* One number takes at most 7 bytes (sign, five digits, separator), so stopping 12 short of the
     end leaves room for the last one. */
  while (length < N - 12) {
    seed = seed * 1103515245u + 12345u;
    int value = ((int)seed >> 8) % 100000;
    if (value < 0) {
      data[length++] = '-';
      value = -value;
    }
    int start = length;
    do {
      /* Digits come out lowest first, so 305 is stored as "503" and the loop below reverses it.
         The do loop writes one digit even for 0. */
      data[length++] = (signed char)('0' + value % 10);
      value /= 10;
    } while (value != 0);
    for (int i = start, j = length - 1; i < j; i++, j--) {
      signed char t = data[i];
      data[i] = data[j];
      data[j] = t;
    }
    /* Each number gets a separator, so the parser, which adds a value only on reaching one, has
       none left over at the end. */
    data[length++] = (seed & 0x300) == 0 ? '\n' : ',';
  }
  unsigned checksum = 0;
  for (int r = 0; r < repeats; r++) {
    int value = 0, lines = 0, negative = 0;
    for (int i = 0; i < length; i++) {
      int c = data[i];
      if (c >= '0' && c <= '9') {
        value = value * 10 + (c - '0');
      } else if (c == '-') {
        negative = 1;
      } else {
        /* The sign is applied here, after the digits: "-42," collects 42 with negative set and
           adds -42. Both are then reset for the next number. */
        checksum += (unsigned)(negative ? -value : value);
        if (c == '\n') lines++;
        value = 0;
        negative = 0;
      }
    }
    checksum ^= (unsigned)lines;
  }
  free(data);
  return (int)checksum;
}

/* A chained hash table of int keys that grows at three quarters full. */
struct entry {
  int key, value;
  struct entry* next;
};

struct table {
  struct entry** buckets;
  int capacity, count;
};

static struct entry** bucket_of(struct table* t, int key) {
  /* The unsigned remainder gives negative keys a valid bucket as well. The capacity must not be 0. */
  return &t->buckets[(unsigned)key % (unsigned)t->capacity];
}

static void table_put(struct table* t, int key, int value) {
  /* A key already present is updated before the size check, so replacing a value never grows the
     table. */
  for (struct entry* e = *bucket_of(t, key); e; e = e->next)
    if (e->key == key) {
      e->value = value;
      return;
    }
  /* At capacity 11 the limit is 33 / 4 = 8, so the ninth new key first grows the table to 23. */
  if (t->count >= t->capacity * 3 / 4) {
    int old = t->capacity;
    struct entry** buckets = t->buckets;
    t->capacity = old * 2 + 1;
    t->buckets = calloc((size_t)t->capacity, sizeof *t->buckets);
    for (int i = 0; i < old; i++)
      for (struct entry* e = buckets[i], *next; e; e = next) {
        /* Entries are relinked rather than copied, so the old link must be saved before e->next is
           overwritten. */
        next = e->next;
        struct entry** b = bucket_of(t, e->key);
        e->next = *b;
        *b = e;
      }
    free(buckets);
  }
  struct entry* e = malloc(sizeof *e);
  /* Computed only now, because growing changes both the bucket array and the remainder. */
  struct entry** b = bucket_of(t, key);
  e->key = key;
  e->value = value;
  e->next = *b;
  *b = e;
  t->count++;
}

static struct entry* table_get(struct table* t, int key) {
  for (struct entry* e = *bucket_of(t, key); e; e = e->next)
    if (e->key == key) return e;
  return NULL;
}

static void table_remove(struct table* t, int key) {
  /* at points to the link that leads to the entry, so the first entry of a bucket and later ones
     are unlinked in the same way. */
  for (struct entry** at = bucket_of(t, key); *at; at = &(*at)->next)
    if ((*at)->key == key) {
      struct entry* e = *at;
      *at = e->next;
      free(e);
      t->count--;
      return;
    }
}

static int table_lookups(int repeats) {
  unsigned checksum = 0;
  for (int r = 0; r < repeats; r++) {
    struct table t = {calloc(11, sizeof(struct entry*)), 11, 0};
    /* The keys are 0, 7, up to 4193, so of the 4200 lookups below 600 succeed and the rest search
       for absent keys. */
    for (int i = 0; i < 600; i++) table_put(&t, i * 7, i);
    for (int i = 0; i < 4200; i++) {
      struct entry* found = table_get(&t, i);
      if (found) checksum += (unsigned)found->value;
    }
    for (int i = 0; i < 600; i += 2) table_remove(&t, i * 7);
    checksum += (unsigned)t.count;
    /* Only odd multiples of 7 survive the removals, so 21 is found here while 42 is not. */
    for (int i = 0; i < 4200; i += 3)
      if (table_get(&t, i)) checksum ^= (unsigned)i;
    for (int i = 0; i < t.capacity; i++)
      for (struct entry* e = t.buckets[i], *next; e; e = next) {
        next = e->next;
        free(e);
      }
    free(t.buckets);
  }
  return (int)checksum;
}

/* The game-shaped kernels. */

static const char wrap_text[] =
    "The harbour was quiet when the last ferry came in. Nobody on the quay looked up; "
    "the gulls had long since given up on the fishing boats, and the only light left "
    "burning was the one above the chandler's door. Mara tied her rope twice, counted "
    "the crates, and found one more than the ledger said. It was small, wrapped in oil "
    "cloth and heavier than it had any right to be. Inside lay a brass compass whose "
    "needle pointed not north but straight at the lighthouse on the far side of the "
    "bay, and it kept pointing there however she turned it in her cold hands.";

static int wrap_hash(const unsigned short* chars, int length) {
  /* Starting from the length makes it count in the hash along with the characters. */
  unsigned h = (unsigned)length;
  for (int i = 0; i < length; i++) h = 31 * h + chars[i];
  return (int)h;
}

static int word_wrap(int repeats) {
  int n;
  unsigned short* text = utf16_of(wrap_text, &n);
  int widths[128];
  /* Widths lie between 3 and 7, with 7 for the space. The table covers ASCII, so the text must
     stay within it. */
  for (int c = 0; c < 128; c++) widths[c] = 3 + (c * 7) % 5;
  int space = widths[' '];
  unsigned checksum = 0;
  struct buffer line = {malloc(16 * sizeof(unsigned short)), 0, 16};
  for (int r = 0; r < repeats; r++) {
    for (int width = 60; width < 200; width += 2) {
      int line_width = 0, lines = 0;
      for (int start = 0; start < n;) {
        int end = index_of_char(text, n, ' ', start);
        if (end < 0) end = n;
        int w = 0;
        for (int i = start; i < end; i++) w += widths[text[i]];
        /* A line is closed only if it already holds a word; the first word is taken whatever its
           width, so no empty line is hashed. */
        if (line_width > 0 && line_width + space + w > width) {
          checksum += (unsigned)wrap_hash(line.chars, line.length);
          lines++;
          line.length = 0;
          line_width = 0;
        }
        if (line_width > 0) {
          append_char(&line, ' ');
          line_width += space;
        }
        for (int i = start; i < end; i++) append_char(&line, text[i]);
        line_width += w;
        start = end + 1;
      }
      /* The last line is hashed here, since the loop closes a line only when another word follows;
         lines leaves it out. */
      checksum += (unsigned)wrap_hash(line.chars, line.length) + (unsigned)lines;
      line.length = 0;
    }
  }
  free(line.chars);
  free(text);
  return (int)checksum;
}

enum { MAP_ROWS = 48, MAP_COLUMNS = 64, TILE = 16, SPRITES = 32 };

static int tile_map(int repeats) {
  static int map[MAP_ROWS][MAP_COLUMNS];
  unsigned seed = 7;
  for (int y = 0; y < MAP_ROWS; y++)
    for (int x = 0; x < MAP_COLUMNS; x++) {
      seed = seed * 1103515245u + 12345u;
      int edge = x == 0 || y == 0 || x == MAP_COLUMNS - 1 || y == MAP_ROWS - 1;
      /* The solid edge keeps the sprites' tile indexes inside the map: no sprite moves more than 3
         pixels a step, so it meets the edge before it could pass it. Inside, about one tile in six
         is solid. */
      map[y][x] = edge || (seed >> 24) < 40 ? (int)(1 + (seed >> 28)) : 0;
    }
  int px[SPRITES], py[SPRITES], vx[SPRITES], vy[SPRITES];
  unsigned checksum = 0;
  for (int r = 0; r < repeats; r++) {
    /* Sprites return to their starting places in each repeat, so every repeat does the same work
       on the same map. */
    for (int s = 0; s < SPRITES; s++) {
      px[s] = TILE * (2 + (s * 5) % (MAP_COLUMNS - 4));
      py[s] = TILE * (2 + (s * 3) % (MAP_ROWS - 4));
      vx[s] = 1 + s % 3;
      vy[s] = 2 - s % 5;
    }
    for (int step = 0; step < 300; step++) {
      for (int s = 0; s < SPRITES; s++) {
        int nx = px[s] + vx[s], ny = py[s] + vy[s];
        /* The rounded-up division finds the last tile touched: at x = 32 a sprite covers column 2
           alone, at 33 columns 2 and 3. */
        int left = nx / TILE, right = (nx + TILE - 1) / TILE;
        int top = py[s] / TILE, bottom = (py[s] + TILE - 1) / TILE;
        /* The horizontal move is tested at the old height and undone if blocked, before the
           vertical move is tested with the settled x. Each axis thus bounces by itself. */
        if (map[top][left] != 0 || map[top][right] != 0 || map[bottom][left] != 0 ||
            map[bottom][right] != 0) {
          vx[s] = -vx[s];
          nx = px[s];
        }
        left = nx / TILE;
        right = (nx + TILE - 1) / TILE;
        top = ny / TILE;
        bottom = (ny + TILE - 1) / TILE;
        if (map[top][left] != 0 || map[top][right] != 0 || map[bottom][left] != 0 ||
            map[bottom][right] != 0) {
          vy[s] = -vy[s];
          ny = py[s];
        }
        px[s] = nx;
        py[s] = ny;
      }
      /* Puts sprite 0 near the middle of a view of 15 by 20 tiles. The origin can be negative (at
         x = 32 it is 2 - 7 = -5), hence the row and column checks below. */
      int origin_x = px[0] / TILE - 7, origin_y = py[0] / TILE - 10;
      for (int y = 0; y < 20; y++) {
        int row = origin_y + y;
        if (row < 0 || row >= MAP_ROWS) continue;
        const int* tiles = map[row];
        for (int x = 0; x < 15; x++) {
          int column = origin_x + x;
          if (column >= 0 && column < MAP_COLUMNS) checksum += (unsigned)(tiles[column] * (x + y));
        }
      }
    }
    for (int s = 0; s < SPRITES; s++) checksum += (unsigned)(px[s] * 3 + py[s]);
  }
  return (int)checksum;
}

struct particle {
  int x, y, vx, vy, life;
};

/* A growable array of pointers, as Vector keeps one. */
struct list {
  struct particle** items;
  int size, capacity;
};

static int particles(int repeats) {
  /* The seed runs on through the repeats, so each repeat launches different particles. */
  unsigned checksum = 0, seed = 3;
  for (int r = 0; r < repeats; r++) {
    struct list live = {malloc(10 * sizeof(struct particle*)), 0, 10};
    for (int frame = 0; frame < 120; frame++) {
      for (int k = 0; k < 8; k++) {
        seed = seed * 1103515245u + 12345u;
        struct particle* p = malloc(sizeof *p);
        /* Positions and speeds carry 8 fraction bits: 120 << 8 is pixel 120, and a sideways speed
           below 768 is under 3 pixels a frame. */
        p->x = 120 << 8;
        p->y = 160 << 8;
        p->vx = ((int)seed >> 16) % 768;
        p->vy = -(int)((seed >> 8) & 1023);
        p->life = 20 + (int)((seed >> 4) & 31);
        if (live.size == live.capacity) {
          live.capacity *= 2;
          live.items = realloc(live.items, (size_t)live.capacity * sizeof *live.items);
        }
        live.items[live.size++] = p;
      }
      /* Runs backwards so that closing the gap after a removal moves only particles already
         handled; going forwards would skip one. */
      for (int i = live.size - 1; i >= 0; i--) {
        struct particle* p = live.items[i];
        p->x += p->vx;
        p->y += p->vy;
        p->vy += 40;
        if (--p->life <= 0 || p->y > 320 << 8) {
          free(p);
          /* Shifts the tail down instead of moving the last item into the gap, which keeps the
             order, as removing from a Vector does. With i the last item the size is 0. */
          memmove(live.items + i, live.items + i + 1,
                  (size_t)(live.size - i - 1) * sizeof *live.items);
          live.size--;
        } else {
          checksum += (unsigned)((p->x >> 8) ^ (p->y >> 8));
        }
      }
    }
    checksum += (unsigned)live.size;
    /* Particles still alive after the last frame belong to the list and are freed before its
       array. */
    for (int i = 0; i < live.size; i++) free(live.items[i]);
    free(live.items);
  }
  return (int)checksum;
}

/* The names are what the command line selects by and what the output lines begin with. */
static const struct {
  const char* name;
  int (*run)(int);
} kernels[] = {
    {"sieve", sieve}, {"loops", loops},     {"logic", logic},           {"calls", calls},
    {"float", float_math}, {"strings", strings}, {"alloc", allocation}, {"numbers", numbers},
    {"hash", string_hashing}, {"indexof", string_searching}, {"append", string_appending},
    {"inttext", integer_texts}, {"dtoa", double_texts}, {"filter", image_filter},
    {"vertex", vertex_transform}, {"parse", byte_parser}, {"table", table_lookups},
    {"wrap", word_wrap}, {"tiles", tile_map}, {"particles", particles},
};

static long long milliseconds(void) {
  /* The monotonic clock is unaffected by changes to the system time, so differences between
     readings stay valid. */
  struct timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);
  return (long long)t.tv_sec * 1000 + t.tv_nsec / 1000000;
}

int main(int argc, char** argv) {
  for (size_t k = 0; k < sizeof kernels / sizeof kernels[0]; k++) {
    /* Without arguments every kernel runs; otherwise those named run, in table order. A name that
       matches nothing is ignored. */
    int wanted = argc == 1;
    for (int a = 1; a < argc; a++) wanted |= strcmp(argv[a], kernels[k].name) == 0;
    if (!wanted) continue;
    /* An untimed single repeat comes first, so first-use costs such as page faults fall outside
       the measurement. */
    kernels[k].run(1);
    long long start = milliseconds();
    /* Printing the checksum also makes the result needed, so the compiler cannot drop the kernel's
       work. */
    int checksum = kernels[k].run(40);
    printf("%s %lld ms %d\n", kernels[k].name, milliseconds() - start, checksum);
  }
  return 0;
}

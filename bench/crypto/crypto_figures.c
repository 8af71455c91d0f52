/* The crypto benchmark's kernels on OpenSSL's libcrypto for armel: each prints
 * "name ms checksum", as CryptoFigures does on brevanic. bench_key.h (written by
 * bench/crypto/run from key.txt) holds the RSA key. */
#include <openssl/bn.h>
#include <openssl/evp.h>
#include <openssl/rc4.h>
#include <openssl/rsa.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>

#include "bench_key.h"

enum { MEGABYTES = 4, PUBLIC_OPS = 200, PRIVATE_OPS = 20, SIZE = 1 << 20 };

static long now_ms(void) {
  struct timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);
  return t.tv_sec * 1000L + t.tv_nsec / 1000000L;
}

static int word(const unsigned char* b) {
  return (int)(((unsigned)b[0] << 24) | ((unsigned)b[1] << 16) | ((unsigned)b[2] << 8) | b[3]);
}

static void digest(const char* name, const EVP_MD* md, const unsigned char* data) {
  unsigned char out[EVP_MAX_MD_SIZE];
  EVP_MD_CTX* ctx = EVP_MD_CTX_new();
  long start = now_ms();
  EVP_DigestInit_ex(ctx, md, NULL);
  for (int i = 0; i < MEGABYTES; i++) EVP_DigestUpdate(ctx, data, SIZE);
  EVP_DigestFinal_ex(ctx, out, NULL);
  printf("%s %ld ms %d\n", name, now_ms() - start, word(out));
  EVP_MD_CTX_free(ctx);
}

static BIGNUM* number(const char* hex) {
  BIGNUM* n = NULL;
  BN_hex2bn(&n, hex);
  return n;
}

/* The kernel named among the arguments, or every kernel when none is named. */
static int chosen(int argc, char** argv, const char* kernel) {
  for (int i = 1; i < argc; i++) {
    if (strcmp(argv[i], kernel) == 0) return 1;
  }
  return argc == 1;
}

static void rc4(const unsigned char* data, unsigned char* out) {
  RC4_KEY key;
  RC4_set_key(&key, 16, (const unsigned char*)"benchmark key 16");
  long start = now_ms();
  for (int i = 0; i < MEGABYTES; i++) RC4(&key, SIZE, data, out);
  printf("rc4 %ld ms %d\n", now_ms() - start, word(out));
}

static void rsa_operations(void) {
  RSA* rsa = RSA_new();
  RSA_set0_key(rsa, number(BENCH_KEY[0]), number(BENCH_KEY[1]), number(BENCH_KEY[2]));
  RSA_set0_factors(rsa, number(BENCH_KEY[3]), number(BENCH_KEY[4]));
  RSA_set0_crt_params(rsa, number(BENCH_KEY[5]), number(BENCH_KEY[6]), number(BENCH_KEY[7]));
  RSA_blinding_off(rsa);
  unsigned char block[128], result[128];
  for (int i = 0; i < 128; i++) block[i] = (unsigned char)(i * 7);
  block[0] = 0;
  long start = now_ms();
  for (int i = 0; i < PUBLIC_OPS; i++) RSA_public_encrypt(128, block, result, rsa, RSA_NO_PADDING);
  printf("rsapublic %ld ms %d\n", now_ms() - start, word(result));
  start = now_ms();
  for (int i = 0; i < PRIVATE_OPS; i++) RSA_private_encrypt(128, block, result, rsa, RSA_NO_PADDING);
  printf("rsaprivate %ld ms %d\n", now_ms() - start, word(result));
  RSA_free(rsa);
}

/* The kernels named as arguments (sha1, md5, rc4, rsa), or all of them. */
int main(int argc, char** argv) {
  unsigned char* data = malloc(SIZE);
  unsigned char* out = malloc(SIZE);
  for (int i = 0; i < SIZE; i++) data[i] = (unsigned char)(i * 31 + (i >> 8));
  if (chosen(argc, argv, "sha1")) digest("sha1", EVP_sha1(), data);
  if (chosen(argc, argv, "md5")) digest("md5", EVP_md5(), data);
  if (chosen(argc, argv, "rc4")) rc4(data, out);
  if (chosen(argc, argv, "rsa")) rsa_operations();
  return 0;
}

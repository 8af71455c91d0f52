/* The C side of bench/net: the same socket transfers and HTTP requests as NetFigures.java,
 * with plain blocking sockets. An HTTP request is a connection of its own: the request head
 * in one send, the response head parsed for its Content-Length, the body read to that
 * length, the socket closed. One untimed request of each size first, as the Java side does.
 * Lines: name, milliseconds, bytes.
 *   net_figures <sink port> <source port> <bytes> <block> <http port> <small fetches>
 *               <large fetches> */
#define _GNU_SOURCE
#include <arpa/inet.h>
#include <netinet/in.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <strings.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

static long long now_ms(void) {
  struct timeval t;
  gettimeofday(&t, NULL);
  return (long long)t.tv_sec * 1000 + t.tv_usec / 1000;
}

static int connect_to(int port) {
  int s = socket(AF_INET, SOCK_STREAM, 0);
  struct sockaddr_in a;
  memset(&a, 0, sizeof a);
  a.sin_family = AF_INET;
  a.sin_port = htons((unsigned short)port);
  a.sin_addr.s_addr = htonl(0x7f000001);
  if (connect(s, (struct sockaddr*)&a, sizeof a) != 0) {
    perror("connect");
    exit(1);
  }
  return s;
}

/* One GET of path: the body's length, or -1. The head is as long as the runtime's. */
static int get(int port, const char* path, char* block, int size) {
  char head[512];
  int length = snprintf(head, sizeof head,
                        "GET %s HTTP/1.1\r\nContent-Length: 0\r\nHost: 127.0.0.1:%d\r\n"
                        "User-Agent: Brevanic Profile/MIDP-2.1 Configuration/CLDC-1.1 "
                        "UNTRUSTED/1.0\r\n\r\n",
                        path, port);
  int s = connect_to(port);
  if (send(s, head, (size_t)length, 0) != length) return -1;
  int have = 0, body = -1, expected = -1;
  while (body < 0) {
    ssize_t n = recv(s, block + have, (size_t)(size - have), 0);
    if (n <= 0) return -1;
    have += (int)n;
    char* end = memmem(block, (size_t)have, "\r\n\r\n", 4);
    if (end == NULL) continue;
    for (char* line = block; line < end; line = strstr(line, "\r\n") + 2) {
      if (strncasecmp(line, "Content-Length:", 15) == 0) expected = atoi(line + 15);
    }
    body = have - (int)(end + 4 - block);
  }
  if (expected < 0) return -1;
  while (body < expected) {
    ssize_t n = recv(s, block, (size_t)(expected - body < size ? expected - body : size), 0);
    if (n <= 0) return -1;
    body += (int)n;
  }
  close(s);
  return body;
}

static void fetches(const char* name, int port, const char* path, int count, char* block,
                    int size) {
  if (get(port, path, block, size) < 0) exit(1);
  long long start = now_ms();
  long long total = 0;
  for (int i = 0; i < count; i++) {
    int n = get(port, path, block, size);
    if (n < 0) exit(1);
    total += n;
  }
  printf("%s %lld %lld\n", name, now_ms() - start, total);
}

int main(int argc, char** argv) {
  if (argc < 8) return 2;
  int bytes = atoi(argv[3]), size = atoi(argv[4]);
  char* block = malloc((size_t)size);
  for (int i = 0; i < size; i++) block[i] = (char)i;

  int s = connect_to(atoi(argv[1]));
  long long start = now_ms();
  for (int done = 0; done < bytes;) {
    int want = bytes - done < size ? bytes - done : size;
    ssize_t n = send(s, block, (size_t)want, 0);
    if (n <= 0) return 1;
    done += (int)n;
  }
  shutdown(s, SHUT_WR);
  char ack;
  recv(s, &ack, 1, 0);
  printf("send %lld %d\n", now_ms() - start, bytes);
  close(s);

  s = connect_to(atoi(argv[2]));
  start = now_ms();
  int total = 0;
  ssize_t n;
  while ((n = recv(s, block, (size_t)size, 0)) > 0) total += (int)n;
  printf("receive %lld %d\n", now_ms() - start, total);
  close(s);

  int port = atoi(argv[5]);
  fetches("get16k", port, "/small.bin", atoi(argv[6]), block, size);
  fetches("get1m", port, "/large.bin", atoi(argv[7]), block, size);
  return 0;
}

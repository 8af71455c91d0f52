/* The C side of bench/net: the same socket transfers as NetFigures.java, with plain blocking
 * sockets. Lines: name, milliseconds, bytes.
 *   net_figures <sink port> <source port> <bytes> <block> */
#include <arpa/inet.h>
#include <netinet/in.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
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

int main(int argc, char** argv) {
  if (argc < 5) return 2;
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
  return 0;
}

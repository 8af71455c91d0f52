// Prints the size of code maps over an image-like mix of call sites, with and without delta
// entries, and how fast masks are looked up by return address. Run under qemu-arm or on a
// board:
//   qemu-arm -cpu arm926 <arm build>/bench/codemap/codemap_bench
#include <cstdint>
#include <cstdio>
#include <random>
#include <vector>

#include "bench_clock.h"
#include "codemap/code_map.h"
#include "codemap/code_map_builder.h"

using brevanic::bench::monotonicSeconds;

using namespace brevanic::codemap;

namespace {

struct Site {
  uint32_t returnAddress;
  std::vector<uint32_t> mask;
};

// Call sites every few words; most masks name a few registers and low frame words, a
// method's later sites add or drop a reference to its earlier ones, some are wide.
std::vector<Site> imageLikeSites(uint32_t start, int count) {
  std::mt19937 random(7);
  std::vector<Site> sites;
  uint32_t pc = start;
  std::vector<uint32_t> method(1, 0);
  for (int i = 0; i < count; ++i) {
    pc += 4 * (2 + random() % 12);
    if (random() % 8 == 0) {  // a new method: mostly registers and the first frame words
      uint32_t kind = random() % 20;
      method.assign(kind == 0 ? 2 : 1, 0);
      method[0] = random() % 1024;
      if (kind <= 3) method[0] |= (random() % 16) << 10;
      if (kind == 0) method[1] = random() % 4;
    } else if (random() % 2 == 0) {  // a reference comes or goes
      uint32_t bit = random() % (method.size() == 1 && method[0] < 1024 ? 10 : 14);
      method[0] ^= 1u << bit;
    }
    sites.push_back({pc, method});
  }
  return sites;
}

}  // namespace

int main() {
  constexpr uint32_t kStart = 0x00100000;
  constexpr int kSites = 15000;
  constexpr int kLookups = 2000000;
  std::vector<Site> sites = imageLikeSites(kStart, kSites);
  uint32_t end = sites.back().returnAddress + 4;

  std::printf("%d call sites over %u KB of code\n", kSites, (end - kStart) / 1024);
  std::printf("%-8s %8s %8s %8s %10s %12s %12s\n", "deltas", "entries", "ext", "bytes",
              "build ms", "ns/lookup", "ns/repeat");
  for (bool deltas : {false, true}) {
    double t0 = monotonicSeconds();
    CodeMapBuilder builder(kStart, {.deltas = deltas});
    for (const Site& site : sites) {
      if (!builder.addCallSite(site.returnAddress, site.mask)) {
        std::printf("the map cannot take the site at 0x%x\n", site.returnAddress);
        return 1;
      }
    }
    std::vector<uint32_t> map = builder.finish(end);
    double built = monotonicSeconds() - t0;

    CodeMap maps;
    if (const char* error = maps.newRegion(map.data(), map.size(), 1)) {
      std::printf("refused: %s\n", error);
      return 1;
    }
    std::mt19937 random(3);
    std::vector<uint32_t> pcs(4096);
    for (uint32_t& pc : pcs) pc = sites[random() % sites.size()].returnAddress;
    volatile uint32_t sink = 0;
    double t1 = monotonicSeconds();
    for (int i = 0; i < kLookups; ++i) sink = sink + maps.maskWord(pcs[i & 4095], 0);
    double lookups = monotonicSeconds() - t1;
    double t2 = monotonicSeconds();
    for (int i = 0; i < kLookups; ++i) sink = sink + maps.maskWord(pcs[(i >> 4) & 4095], uint32_t(i & 1));
    double repeats = monotonicSeconds() - t2;
    std::printf("%-8s %8u %8u %8zu %10.1f %12.0f %12.0f\n", deltas ? "yes" : "no",
                builder.entryCount(), builder.extensionCount(), map.size() * 4, built * 1e3,
                lookups / kLookups * 1e9, repeats / kLookups * 1e9);
  }
  return 0;
}

// Prints the time per operation of the runtime entries of compiled code: the thin monitor
// fast path, re-entry through the trampoline into C++, instanceof decided inline and in
// C++, a trap thrown one frame down and caught (allocating the exception and its trace,
// with the collector running as the heap fills), and a call-in round trip. ARM only; run it
// under qemu-arm or on a board:
//   qemu-arm -cpu arm926 <arm build>/bench/kernel/entries_bench
#include <cstdint>
#include <cstdio>
#include <vector>

#include "bench_clock.h"
#include "codemap/code_map_builder.h"
#include "exception_world.h"
#include "kernel/calls/call_in.h"
#include "kernel/heap/context_roots.h"
#include "kernel/heap/garbage_collector.h"
#include "kernel/heap/kernel_roots.h"
#include "kernel/threads/monitor.h"
#include "type_hierarchy.h"

using brevanic::bench::monotonicSeconds;
using brevanic::bench::reportPerOperation;

extern "C" char bench_monitorPairs[], bench_isInstance[], bench_throwCatch[], bench_return[];
extern "C" char bench_throwAfter[], bench_divideReturn[];

namespace k = brevanic::kernel;

namespace {

void timeLoop(k::ExecutionContext& context, const char* what, const char* code,
              std::uint32_t a0, std::uint32_t a1, std::uint32_t a2, std::uint32_t count) {
  double start = monotonicSeconds();
  k::callJava(context, k::addressOf(code), {a0, a1, a2});
  reportPerOperation(what, monotonicSeconds() - start, count);
}

}  // namespace

int main() {
  k::testing::ExceptionWorld w;
  w.useJavaStack(64 * 1024, 4096);
  k::testing::TypeHierarchy h(w);
  // The throwing loop's call sites hold no references.
  brevanic::codemap::CodeMapBuilder builder(k::addressOf(bench_throwCatch));
  const std::uint32_t none[] = {0};
  builder.addCallSite(k::addressOf(bench_throwAfter), none);
  builder.addCallSite(k::addressOf(bench_divideReturn), none);
  std::vector<std::uint32_t> map = builder.finish(k::addressOf(bench_divideReturn) + 4);
  k::kernel().codeMaps.newRegion(map.data(), map.size(), 1);
  k::RootSet roots;
  roots.addExactSlots(k::kernelRootSlots());
  k::RunningContextRoots running(k::kernel().codeMaps);
  roots.addSource(running);
  k::GarbageCollector collector(w.heap, roots, k::CollectorImage{});
  w.heap.registerCollector(&collector);
  constexpr std::uint32_t kCount = 200000;
  const k::Address object = h.instances[3];  // a C
  std::printf("per operation, %u operations each\n", kCount);

  timeLoop(w.context, "monitorEnter + monitorExit, thin", bench_monitorPairs, object, kCount, 0,
           kCount);
  k::monitorEnter(w.context, object);
  timeLoop(w.context, "monitorEnter + monitorExit, re-entered (C++)", bench_monitorPairs, object,
           kCount, 0, kCount);
  k::monitorExit(w.context, object);
  timeLoop(w.context, "instanceof, same class", bench_isInstance, object, h.c, kCount, kCount);
  timeLoop(w.context, "instanceof, superclass by display", bench_isInstance, object, h.object,
           kCount, kCount);
  timeLoop(w.context, "instanceof, interface (C++)", bench_isInstance, object, h.i, kCount,
           kCount);
  constexpr std::uint32_t kThrows = 20000;
  timeLoop(w.context, "divide by zero thrown one frame down, caught", bench_throwCatch, kThrows,
           0, 0, kThrows);

  double start = monotonicSeconds();
  for (std::uint32_t n = 0; n < kCount; ++n) k::callJava(w.context, k::addressOf(bench_return));
  reportPerOperation("call-in round trip", monotonicSeconds() - start, kCount);
  std::printf("collections: %u (256 KB heap)\n", collector.collections());
  return 0;
}

// Prints how fast the generator emits code into a block sink and how much of the code is
// literal pools and the branches around them, over synthetic methods mixing constants,
// arithmetic, calls, polls and branches. Run under qemu-arm or on a board:
//   qemu-arm -cpu arm926 <arm build>/bench/codegen/codegen_bench
#include <cstdint>
#include <cstdio>
#include <random>

#include "bench_clock.h"
#include "compiler/codegen/arm_code_generator.h"
#include "compiler/codegen/block_code_sink.h"

using brevanic::bench::monotonicSeconds;

using namespace brevanic::codegen;

namespace {

}  // namespace

int main() {
  constexpr int kMethods = 2000;
  constexpr int kStatementsPerMethod = 60;
  std::mt19937 random(1);
  BlockCodeSink sink({}, 4096);
  ArmCodeGenerator gen(sink);
  uint64_t requested = 0;  // instruction bytes the methods asked for
  uint64_t emitted = 0;
  double start = monotonicSeconds();
  for (int m = 0; m < kMethods; ++m) {
    MethodShape shape;
    shape.argWords = 2;
    shape.maxLocals = 4;
    shape.maxStack = 4;
    shape.makesCalls = true;
    shape.result = ResultKind::Word;
    shape.codeSizeEstimate = 600;
    gen.beginMethod(shape, nullptr);
    Label loop;
    gen.bind(loop);
    for (int s = 0; s < kStatementsPerMethod; ++s) {
      uint32_t before = gen.position();
      switch (random() % 5) {
        case 0: gen.loadConstant(r0, random()); break;
        case 1: gen.loadConstant(r1, random() % 1000); break;
        case 2: gen.addConstant(r4, r4, int32_t(random() % 70000), ip); break;
        case 3: gen.callRuntime(RuntimeEntry::MonitorEnter, 0); break;
        case 4: gen.nullCheck(r5, 0); break;
      }
      requested += gen.position() - before;
    }
    gen.reschedulePoll(0);
    gen.branch(Cond::NE, loop);
    requested += 20;
    gen.endMethod(false);
    for (const auto& [from, to] : gen.codeRanges()) emitted += to - from;
  }
  double elapsed = monotonicSeconds() - start;
  std::printf("methods                 %d\n", kMethods);
  std::printf("code bytes              %llu\n", static_cast<unsigned long long>(emitted));
  std::printf("generation              %.2f us per method, %.1f MB of code per second\n",
              elapsed * 1e6 / kMethods, double(emitted) / elapsed / 1e6);
  std::printf("body instructions       %.1f%% of the code (the rest: prologues, epilogues, pools, room branches)\n",
              100.0 * double(requested) / double(emitted));
  std::printf("blocks                  %zu\n", sink.blockCount());
  return 0;
}

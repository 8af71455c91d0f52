// Prints values per second of Double.toString, Double.parseDouble, Float.toString and
// Float.parseFloat as the natives compute them, on random bit patterns (every exponent
// equally likely) and on values of everyday size (0.001 to 10^7). ARM only; run it under
// qemu-arm or on a board:
//   qemu-arm -cpu arm926 <arm build>/bench/lang/decimal_bench
#include <cstdint>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "bench_clock.h"
#include "lang/decimal_converter.h"

using brevanic::bench::monotonicSeconds;
namespace lang = brevanic::lang;

namespace {

constexpr int kValues = 2000;

std::u16string wide(const std::string& s) { return std::u16string(s.begin(), s.end()); }

// A finite double: any bits with the exponent field below all ones.
std::uint64_t randomDouble(std::mt19937_64& random) {
  for (;;) {
    const std::uint64_t bits = random();
    if (((bits >> 52) & 0x7ff) != 0x7ff) return bits;
  }
}

std::uint32_t randomFloat(std::mt19937_64& random) {
  for (;;) {
    const auto bits = static_cast<std::uint32_t>(random());
    if (((bits >> 23) & 0xff) != 0xff) return bits;
  }
}

// A double between 0.001 and 10^7: fraction bits random, exponent field in 1013..1046.
std::uint64_t everydayDouble(std::mt19937_64& random) {
  const std::uint64_t field = 1013 + random() % 34;
  return (random() & 0x800fffffffffffffull) | (field << 52);
}

std::uint32_t everydayFloat(std::mt19937_64& random) {
  const std::uint32_t field = 117 + static_cast<std::uint32_t>(random() % 34);
  return (static_cast<std::uint32_t>(random()) & 0x807fffffu) | (field << 23);
}

template <class Work>
void report(const char* what, Work work) {
  const double start = monotonicSeconds();
  std::uint64_t sink = 0;
  int rounds = 0;
  double seconds = 0;
  do {
    sink += work();
    ++rounds;
    seconds = monotonicSeconds() - start;
  } while (seconds < 1.0);
  const double perValue = seconds / (static_cast<double>(rounds) * kValues);
  std::printf("%-36s %10.0f values/s %9.2f us (%llu)\n", what, 1 / perValue, perValue * 1e6,
              static_cast<unsigned long long>(sink & 0xff));
}

template <class Bits, class ToString, class Parse>
void measure(const char* kind, const std::vector<Bits>& values, ToString toString,
             Parse parse) {
  std::vector<std::u16string> texts;
  for (const Bits bits : values) texts.push_back(wide(toString(bits)));
  const std::string format = std::string(kind) + " toString";
  report(format.c_str(), [&] {
    std::uint64_t sum = 0;
    for (const Bits bits : values) sum += toString(bits).size();
    return sum;
  });
  const std::string read = std::string(kind) + " parse";
  report(read.c_str(), [&] {
    std::uint64_t sum = 0;
    for (const auto& text : texts) sum += parse(text);
    return sum;
  });
}

}  // namespace

int main() {
  std::mt19937_64 random(14);
  std::vector<std::uint64_t> doubles;
  std::vector<std::uint64_t> everydayDoubles;
  std::vector<std::uint32_t> floats;
  std::vector<std::uint32_t> everydayFloats;
  for (int i = 0; i < kValues; ++i) {
    doubles.push_back(randomDouble(random));
    everydayDoubles.push_back(everydayDouble(random));
    floats.push_back(randomFloat(random));
    everydayFloats.push_back(everydayFloat(random));
  }
  measure("double, any exponent:", doubles, lang::doubleToString, lang::parseDouble);
  measure("double, 0.001..10^7:", everydayDoubles, lang::doubleToString, lang::parseDouble);
  measure("float, any exponent:", floats, lang::floatToString, lang::parseFloat);
  measure("float, 0.001..10^7:", everydayFloats, lang::floatToString, lang::parseFloat);
  return 0;
}

#pragma once
// Raw deflate (no zlib header): inflated whole into a buffer of known size, or piece by
// piece through a RawInflater as input arrives.
#include <cstddef>
#include <cstdint>

namespace brevanic::suites {

enum class InflateOutcome {
  Complete,  // out is full
  Short,     // the stream or its input ended before out was full
  Failed,    // damaged data, or zlib could not start
};

InflateOutcome inflateRaw(const std::uint8_t* in, std::size_t inSize, std::uint8_t* out,
                          std::size_t outSize);

// A raw-deflate inflater that keeps its state between steps.
struct RawInflater;

// A new inflater, or nullptr when zlib cannot start one.
RawInflater* newRawInflater();
void deleteRawInflater(RawInflater* inflater);

struct InflateStep {
  enum Result { More = 0, StreamEnd = 1, Failed = -1 } result;
  std::size_t consumed;
  std::size_t produced;
};
// Inflates from in into out while zlib makes progress and both have room left.
InflateStep inflateStep(RawInflater& inflater, const std::uint8_t* in, std::size_t inSize,
                        std::uint8_t* out, std::size_t outSize);

// The most bytes a deflate stream of compressedSize bytes can inflate to.
inline std::uint64_t inflateBound(std::uint64_t compressedSize) {
  return compressedSize * 1032 + 1024;
}

}  // namespace brevanic::suites

#include "suites/raw_inflate.h"

#include <zlib.h>

#include <algorithm>
#include <limits>

namespace brevanic::suites {

InflateOutcome inflateRaw(const std::uint8_t* in, std::size_t inSize, std::uint8_t* out,
                          std::size_t outSize) {
  if (outSize == 0) return InflateOutcome::Complete;
  z_stream z{};
  if (inflateInit2(&z, -15) != Z_OK) return InflateOutcome::Failed;
  constexpr std::size_t kMaxStep = std::numeric_limits<uInt>::max();
  z.next_in = const_cast<Bytef*>(in);
  z.next_out = out;
  std::size_t inLeft = inSize, outLeft = outSize;
  InflateOutcome outcome = InflateOutcome::Short;
  for (;;) {
    uInt inStep = static_cast<uInt>(std::min(inLeft, kMaxStep));
    uInt outStep = static_cast<uInt>(std::min(outLeft, kMaxStep));
    z.avail_in = inStep;
    z.avail_out = outStep;
    int rc = inflate(&z, Z_NO_FLUSH);
    inLeft -= inStep - z.avail_in;
    outLeft -= outStep - z.avail_out;
    if (outLeft == 0) {
      outcome = InflateOutcome::Complete;
      break;
    }
    if (rc == Z_STREAM_END) break;
    if (rc == Z_BUF_ERROR && inLeft == 0) break;
    if (rc != Z_OK && rc != Z_BUF_ERROR) {
      outcome = InflateOutcome::Failed;
      break;
    }
  }
  inflateEnd(&z);
  return outcome;
}

struct RawInflater {
  z_stream z{};
};

RawInflater* newRawInflater() {
  auto* inflater = new RawInflater;
  if (inflateInit2(&inflater->z, -15) != Z_OK) {
    delete inflater;
    return nullptr;
  }
  return inflater;
}

void deleteRawInflater(RawInflater* inflater) {
  if (inflater == nullptr) return;
  inflateEnd(&inflater->z);
  delete inflater;
}

InflateStep inflateStep(RawInflater& inflater, const std::uint8_t* in, std::size_t inSize,
                        std::uint8_t* out, std::size_t outSize) {
  constexpr std::size_t kMaxStep = std::numeric_limits<uInt>::max();
  z_stream& z = inflater.z;
  z.next_in = const_cast<Bytef*>(in);
  z.avail_in = static_cast<uInt>(std::min(inSize, kMaxStep));
  z.next_out = out;
  z.avail_out = static_cast<uInt>(std::min(outSize, kMaxStep));
  const uInt inStart = z.avail_in;
  const uInt outStart = z.avail_out;
  int rc = Z_OK;
  do {
    rc = inflate(&z, Z_NO_FLUSH);
  } while (rc == Z_OK && z.avail_in > 0 && z.avail_out > 0);
  InflateStep step{InflateStep::More, inStart - z.avail_in, outStart - z.avail_out};
  if (rc == Z_STREAM_END) {
    step.result = InflateStep::StreamEnd;
  } else if (rc != Z_OK && rc != Z_BUF_ERROR) {
    step.result = InflateStep::Failed;
  }
  return step;
}

}  // namespace brevanic::suites

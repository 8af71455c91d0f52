// The numbers the class side's player proxies (com.vorx.media) and the native media layer
// share: the content codes of the types native players take, the operations of the control
// native, the capability queries, the answers and flags of stream writes, and the code of the
// media event native players post (event 301, its first value). This header is their one
// declaration: the build writes com.vorx.media.MediaCodes from its
// `inline constexpr std::int32_t k...` lines (kCamelCase becomes CAMEL_CASE). Keep every such
// line a plain integer literal.
#pragma once

#include <cstdint>

namespace brevanic::media {

// Content codes of the types native players take (the class side's table of every type's
// code holds the same numbers).
inline constexpr std::int32_t kContentMidi = 2;
inline constexpr std::int32_t kContentWav = 3;
inline constexpr std::int32_t kContentAmr = 4;
inline constexpr std::int32_t kContentMpegAudio = 5;

// Operations of the control native. The layer runs those up to kOpEndOfStream and the MIDI
// channel volume and short event; the others are the class side's requests that no native
// player here answers (the layer answers 0).
inline constexpr std::int32_t kOpStop = 1;
inline constexpr std::int32_t kOpClose = 2;
inline constexpr std::int32_t kOpStart = 3;
inline constexpr std::int32_t kOpPause = 4;
inline constexpr std::int32_t kOpResumePosition = 5;  // clears the pause
inline constexpr std::int32_t kOpDuration = 6;
inline constexpr std::int32_t kOpMediaTime = 7;
inline constexpr std::int32_t kOpSetMediaTime = 8;
inline constexpr std::int32_t kOpGetVolume = 9;
inline constexpr std::int32_t kOpSetVolume = 10;
inline constexpr std::int32_t kOpEndOfStream = 12;
inline constexpr std::int32_t kOpDataLength = 14;
inline constexpr std::int32_t kOpDeallocate = 15;
inline constexpr std::int32_t kOpControlFlags = 17;
inline constexpr std::int32_t kOpMetadata = 18;
inline constexpr std::int32_t kOpParameter = 100;
inline constexpr std::int32_t kOpGetPitch = 101;
inline constexpr std::int32_t kOpSetRate = 102;
inline constexpr std::int32_t kOpGetRate = 103;
inline constexpr std::int32_t kOpSetTempo = 104;
inline constexpr std::int32_t kOpGetTempo = 105;
inline constexpr std::int32_t kOpChannelVolume = 106;
inline constexpr std::int32_t kOpShortEvent = 107;
inline constexpr std::int32_t kOpLongEvent = 108;

// Capability queries (the pitch and rate limits are the class side's questions that no native
// player here answers).
inline constexpr std::int32_t kCapMaxPitch = 200;
inline constexpr std::int32_t kCapMinPitch = 201;
inline constexpr std::int32_t kCapMaxRate = 202;
inline constexpr std::int32_t kCapMinRate = 203;
inline constexpr std::int32_t kCapStreamed = 204;
inline constexpr std::int32_t kCapFirstBuffer = 205;

// Answers: the player posts its own end of media; a stream write must be offered again later.
inline constexpr std::int32_t kPostsOwnEnd = -2;
inline constexpr std::int32_t kWriteFull = -3;

// Stream write flags.
inline constexpr std::int32_t kMoreData = 0;
inline constexpr std::int32_t kEndOfData = 1;
inline constexpr std::int32_t kDataFailed = -1;

// Media events: the first value of event 301's int array, the second its value.
inline constexpr std::int32_t kEventEndOfMedia = 3;

}  // namespace brevanic::media

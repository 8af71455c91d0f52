// The seal of a change's first write to a record store's rollback file, shared by the
// rollback file's natives and the engine's (commitAfter, which seals it as it writes it).
#pragma once

#include <cstdint>
#include <span>

#include "layout/object_layout.h"

namespace brevanic::files {

// Fills in the first write in the byte array bytes: the file's head at 0 for change number
// over a record area startLength long; when ending is above 0, the entry of the ending bytes
// (saved from data offset 0, already in place) right behind the head; and the entry at
// bytes[at..] of count bytes saved from dataOffset. Throws when a range lies outside the array.
void sealFirstWrite(kernel::Address bytes, std::int32_t at, std::int32_t dataOffset,
                    std::int32_t count, std::int32_t number, std::int32_t startLength,
                    std::int32_t ending);

// sealFirstWrite on bytes the caller owns (a first write made outside the rollback file's
// buffer), which hold its ranges: the caller checks that.
void sealFirstBytes(std::span<std::uint8_t> bytes, std::int32_t at, std::int32_t dataOffset,
                    std::int32_t count, std::int32_t number, std::int32_t startLength,
                    std::int32_t ending);

}  // namespace brevanic::files

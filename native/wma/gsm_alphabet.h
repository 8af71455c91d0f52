// The GSM 7-bit default alphabet and its extension table (3GPP TS 23.038), and the packing of
// septets into the user data of an SMS (3GPP TS 23.040).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace brevanic::wma {

inline constexpr std::uint8_t kGsmEscape = 27;

// The septets of one character: one code, or the escape and a code of the extension table.
// A character of neither table becomes '?'. Answers the number of septets (1 or 2).
int gsmSeptetsOf(char16_t c, std::uint8_t out[2]);

// The characters of unpacked septets; an escaped code outside the extension table reads as
// its default-alphabet character, an escape at the end as nothing.
std::u16string gsmDecode(const std::vector<std::uint8_t>& septets);

// Packs septets into `out` from septet position `firstSeptet` on (the positions before it
// hold the user-data header and its fill bits); `out` must be large enough.
void packSeptets(const std::vector<std::uint8_t>& septets, std::size_t firstSeptet,
                 std::vector<std::uint8_t>& out);

// Septets [firstSeptet, count) of packed user data; `data` must hold count septets.
std::vector<std::uint8_t> unpackSeptets(const std::uint8_t* data, std::size_t firstSeptet,
                                        std::size_t count);

}  // namespace brevanic::wma

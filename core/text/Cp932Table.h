#pragma once

#include <cstdint>

// Microsoft's code page 932 as decoding tables, made from the system's iconv when the program
// is built (MakeCp932Table.cpp): a start reads list files at table speed without building them.
namespace Cp932Table {

// No byte sequence maps to this noncharacter.
inline constexpr char16_t kInvalid = 0xFFFF;

// The character of each single byte, kInvalid for a lead byte or an unused one.
extern const char16_t kSingle[256];
// For a lead byte, 1 + its row in kPairs; 0 for any other byte.
extern const std::uint8_t kLeadRow[256];
// The character of each lead/trail pair, by the lead byte's row and the trail byte.
extern const char16_t kPairs[][256];

} // namespace Cp932Table

#pragma once

#include <cstdint>

// Microsoft's code page 932 as decoding and encoding tables, made from the system's iconv when
// the program is built (MakeCp932Table.cpp): a start reads list files, and a field counts its
// bytes, at table speed without building them or opening a converter.
namespace Cp932Table {

// No byte sequence maps to this noncharacter.
inline constexpr char16_t kInvalid = 0xFFFF;

// The character of each single byte, kInvalid for a lead byte or an unused one.
extern const char16_t kSingle[256];
// For a lead byte, 1 + its row in kPairs; 0 for any other byte.
extern const std::uint8_t kLeadRow[256];
// The character of each lead/trail pair, by the lead byte's row and the trail byte.
extern const char16_t kPairs[][256];

// For the high byte of a UTF-16 unit, 1 + its row in kCodes; 0 where no unit has a code.
extern const std::uint8_t kCodeRow[256];
// The code of each unit above ASCII, by its high byte's row and its low byte: one byte below
// 0x100, a lead and trail byte above; 0 for a unit without a code, or whose code reads back as
// another character (iconv folds U+00A5 to 0x5C).
extern const std::uint16_t kCodes[][256];

} // namespace Cp932Table

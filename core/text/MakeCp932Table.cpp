// Writes the tables of Cp932Table.h as C++ to the file it is given: every single byte and
// every lead/trail pair decoded once through iconv, the reference for Microsoft's mapping, and
// every UTF-16 unit above ASCII encoded once, kept where its code decodes back to it.
// Run at build time; fails, and so fails the build, where iconv has no CP932.
// Usage: morvela_make_cp932_table OUTPUT
#include "core/text/Cp932Table.h"

#include <iconv.h>

#include <array>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace {

using Cp932Table::kInvalid;

struct Decoded
{
    char16_t unit = kInvalid;
    int error = 0;
};

Decoded decode(iconv_t cd, const unsigned char *bytes, std::size_t length)
{
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    char *in = reinterpret_cast<char *>(const_cast<unsigned char *>(bytes));
    std::size_t inLeft = length;
    char out[8];
    char *outPtr = out;
    std::size_t outLeft = sizeof out;
    if (iconv(cd, &in, &inLeft, &outPtr, &outLeft) == static_cast<std::size_t>(-1))
        return {kInvalid, errno};
    if (inLeft != 0 || sizeof out - outLeft != 2)
        return {kInvalid, EILSEQ};
    return {static_cast<char16_t>(static_cast<unsigned char>(out[0])
                                  | static_cast<unsigned char>(out[1]) << 8),
            0};
}

// The code of unit, 0 where iconv has none.
std::uint16_t encode(iconv_t cd, char16_t unit)
{
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    const unsigned char bytes[2]
        = {static_cast<unsigned char>(unit & 0xFF), static_cast<unsigned char>(unit >> 8)};
    char *in = reinterpret_cast<char *>(const_cast<unsigned char *>(bytes));
    std::size_t inLeft = 2;
    unsigned char out[4];
    char *outPtr = reinterpret_cast<char *>(out);
    std::size_t outLeft = sizeof out;
    if (iconv(cd, &in, &inLeft, &outPtr, &outLeft) == static_cast<std::size_t>(-1) || inLeft != 0)
        return 0;
    switch (sizeof out - outLeft) {
    case 1:
        return out[0];
    case 2:
        return static_cast<std::uint16_t>(out[0] << 8 | out[1]);
    default:
        return 0;
    }
}

template<typename Unit>
void writeUnits(std::FILE *out, const Unit *units, int count)
{
    for (int i = 0; i < count; ++i)
        std::fprintf(out, "%s0x%04X,", i % 12 == 0 ? "\n    " : " ",
                     static_cast<unsigned>(units[i]));
    std::fprintf(out, "\n");
}

// A table looked up by a high byte, then a low byte: only the rows that hold something are
// kept, and each high byte has 1 + its row, 0 for none (kLeadRow and kPairs, kCodeRow and
// kCodes).
template<typename Unit>
struct RowTable
{
    std::array<std::uint8_t, 256> rowOf{};
    std::vector<std::array<Unit, 256>> rows;

    std::array<Unit, 256> &add(int high, Unit empty)
    {
        rows.emplace_back();
        rows.back().fill(empty);
        rowOf[high] = static_cast<std::uint8_t>(rows.size());
        return rows.back();
    }

    Unit at(int high, int low, Unit empty) const
    {
        return rowOf[high] == 0 ? empty : rows[rowOf[high] - 1][low];
    }

    void write(std::FILE *out, const char *index, const char *type, const char *name) const
    {
        std::fprintf(out, "const std::uint8_t %s[256] = {", index);
        for (int b = 0; b < 256; ++b)
            std::fprintf(out, "%s%d,", b % 16 == 0 ? "\n    " : " ", rowOf[b]);
        std::fprintf(out, "\n};\n\nconst %s %s[][256] = {\n", type, name);
        for (const auto &row : rows) {
            std::fprintf(out, "  {");
            writeUnits(out, row.data(), 256);
            std::fprintf(out, "  },\n");
        }
        std::fprintf(out, "};\n\n");
    }
};

} // namespace

int main(int argc, char *argv[])
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTPUT\n", argv[0]);
        return 2;
    }
    iconv_t cd = iconv_open("UTF-16LE", "CP932");
    if (cd == reinterpret_cast<iconv_t>(-1)) {
        std::perror("iconv_open CP932");
        return 1;
    }
    std::array<char16_t, 256> single{};
    RowTable<char16_t> pairs;
    for (int b = 0; b < 256; ++b) {
        const unsigned char in[1] = {static_cast<unsigned char>(b)};
        const Decoded decoded = decode(cd, in, 1);
        single[b] = decoded.unit;
        if (decoded.unit == kInvalid && decoded.error == EINVAL) {
            // A lead byte: iconv waits for its trail.
            std::array<char16_t, 256> &row = pairs.add(b, kInvalid);
            for (int t = 0x40; t <= 0xFC; ++t) {
                const unsigned char pair[2]
                    = {static_cast<unsigned char>(b), static_cast<unsigned char>(t)};
                row[t] = decode(cd, pair, 2).unit;
            }
        }
    }
    // The character a code reads back as.
    const auto readBack = [&single, &pairs](std::uint16_t code) {
        return code < 0x100 ? single[code] : pairs.at(code >> 8, code & 0xFF, kInvalid);
    };
    iconv_close(cd);

    iconv_t encoder = iconv_open("CP932", "UTF-16LE");
    if (encoder == reinterpret_cast<iconv_t>(-1)) {
        std::perror("iconv_open UTF-16LE");
        return 1;
    }
    RowTable<std::uint16_t> codes;
    for (int high = 0; high < 256; ++high) {
        // Surrogates alone have no code; code page 932 has nothing beyond the BMP.
        if (high >= 0xD8 && high <= 0xDF)
            continue;
        std::array<std::uint16_t, 256> row{};
        for (int low = 0; low < 256; ++low) {
            const auto unit = static_cast<char16_t>(high << 8 | low);
            const std::uint16_t code = unit < 0x80 ? 0 : encode(encoder, unit);
            if (code != 0 && readBack(code) == unit)
                row[low] = code;
        }
        if (row != std::array<std::uint16_t, 256>{})
            codes.add(high, 0) = row;
    }
    iconv_close(encoder);

    // Written beside and renamed once whole: a cut-short build leaves no half table behind.
    const std::string path = argv[1];
    const std::string partial = path + ".new";
    std::FILE *out = std::fopen(partial.c_str(), "w");
    if (!out) {
        std::perror(partial.c_str());
        return 1;
    }
    std::fprintf(out,
                 "// Made by MakeCp932Table at build time; not to be edited.\n"
                 "#include \"core/text/Cp932Table.h\"\n\n"
                 "namespace Cp932Table {\n\nconst char16_t kSingle[256] = {");
    writeUnits(out, single.data(), 256);
    std::fprintf(out, "};\n\n");
    pairs.write(out, "kLeadRow", "char16_t", "kPairs");
    codes.write(out, "kCodeRow", "std::uint16_t", "kCodes");
    std::fprintf(out, "} // namespace Cp932Table\n");
    const bool written = !std::ferror(out);
    if (std::fclose(out) != 0 || !written || std::rename(partial.c_str(), path.c_str()) != 0) {
        std::perror(path.c_str());
        std::remove(partial.c_str());
        return 1;
    }
    return 0;
}

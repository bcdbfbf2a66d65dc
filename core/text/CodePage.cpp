#include "core/text/CodePage.h"

#include "core/text/Cp932Table.h"

#include <QStringDecoder>

namespace {

constexpr char16_t kReplacement = 0xFFFD;

} // namespace

namespace CodePage {

bool isValidUtf8(QByteArrayView bytes)
{
    const auto *p = reinterpret_cast<const unsigned char *>(bytes.data());
    const auto *end = p + bytes.size();
    while (p < end) {
        const unsigned char c = *p;
        if (c < 0x80) {
            ++p;
            continue;
        }
        int length;
        unsigned char low = 0x80, high = 0xBF; // bounds of the second byte
        if (c >= 0xC2 && c <= 0xDF) {
            length = 2;
        } else if (c >= 0xE0 && c <= 0xEF) {
            length = 3;
            if (c == 0xE0)
                low = 0xA0; // no overlong forms
            else if (c == 0xED)
                high = 0x9F; // no surrogates
        } else if (c >= 0xF0 && c <= 0xF4) {
            length = 4;
            if (c == 0xF0)
                low = 0x90;
            else if (c == 0xF4)
                high = 0x8F; // nothing above U+10FFFF
        } else {
            return false;
        }
        if (end - p < length || p[1] < low || p[1] > high)
            return false;
        for (int i = 2; i < length; ++i) {
            if ((p[i] & 0xC0) != 0x80)
                return false;
        }
        p += length;
    }
    return true;
}

Detected detect(QByteArrayView bytes)
{
    if (bytes.startsWith("\xEF\xBB\xBF"))
        return {Encoding::Utf8, 3};
    bool nonAscii = false;
    for (const char c : bytes) {
        if (static_cast<unsigned char>(c) >= 0x80) {
            nonAscii = true;
            break;
        }
    }
    if (nonAscii && isValidUtf8(bytes))
        return {Encoding::Utf8, 0};
    return {Encoding::Cp932, 0};
}

char16_t *decodeCp932Into(QByteArrayView bytes, char16_t *out)
{
    using Cp932Table::kInvalid;
    const auto *p = reinterpret_cast<const unsigned char *>(bytes.data());
    const auto *end = p + bytes.size();
    while (p < end) {
        const unsigned char b = *p;
        const char16_t unit = Cp932Table::kSingle[b];
        if (unit != kInvalid) {
            *out++ = unit;
            ++p;
        } else if (const int row = Cp932Table::kLeadRow[b];
                   row != 0 && end - p >= 2 && Cp932Table::kPairs[row - 1][p[1]] != kInvalid) {
            *out++ = Cp932Table::kPairs[row - 1][p[1]];
            p += 2;
        } else {
            // A bad byte, or a lead byte without a fitting trail: the next byte is read afresh.
            *out++ = kReplacement;
            ++p;
        }
    }
    return out;
}

QString decodeCp932(QByteArrayView bytes)
{
    QString out(bytes.size(), Qt::Uninitialized);
    auto *begin = reinterpret_cast<char16_t *>(out.data());
    out.truncate(decodeCp932Into(bytes, begin) - begin);
    return out;
}

QString decode(QByteArrayView bytes, Encoding encoding)
{
    if (encoding == Encoding::Utf8) {
        // A mark is dropped by detect(); a U+FEFF after it is the text's own.
        QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::ConvertInitialBom);
        return utf8.decode(bytes);
    }
    return decodeCp932(bytes);
}

QString decodeText(QByteArrayView bytes)
{
    const Detected detected = detect(bytes);
    return decode(bytes.sliced(detected.markLength), detected.encoding);
}

std::optional<QByteArray> encodeCp932(QStringView text)
{
    QByteArray bytes(text.size() * 2, Qt::Uninitialized);
    char *out = bytes.data();
    for (const QChar c : text) {
        const char16_t unit = c.unicode();
        // ASCII is its own code.
        if (unit < 0x80) {
            *out++ = static_cast<char>(unit);
            continue;
        }
        const int row = Cp932Table::kCodeRow[unit >> 8];
        const std::uint16_t code = row == 0 ? 0 : Cp932Table::kCodes[row - 1][unit & 0xFF];
        if (code == 0)
            return std::nullopt;
        if (code > 0xFF)
            *out++ = static_cast<char>(code >> 8);
        *out++ = static_cast<char>(code & 0xFF);
    }
    bytes.truncate(out - bytes.data());
    return bytes;
}

QByteArray encodeForFile(QStringView text)
{
    // A few code page 932 texts (half-width katakana before certain kanji) are also valid
    // UTF-8 and would read back as other characters; those go out as UTF-8 too.
    std::optional<QByteArray> bytes = encodeCp932(text);
    if (bytes && detect(*bytes).encoding == Encoding::Cp932)
        return *bytes;
    // A text that itself starts with U+FEFF would lose it to mark detection on reading;
    // a mark in front keeps it.
    return encodeAs(text, {Encoding::Utf8, 0});
}

QByteArray encodeAs(QStringView text, Detected encoding)
{
    if (encoding.encoding == Encoding::Cp932)
        return encodeForFile(text);
    // A text that itself starts with U+FEFF would lose it to mark detection on reading;
    // a mark in front keeps it.
    if (encoding.markLength > 0 || text.startsWith(QChar(0xFEFF)))
        return "\xEF\xBB\xBF" + text.toUtf8();
    return text.toUtf8();
}

} // namespace CodePage

/*
 * Rewrites line breaks in UTF-16 text one unit at a time. toCrLf() gives the CR LF form,
 * toSingleBreaks() gives the single-LF form, and crLfLength() counts the CR LF length without
 * building a string.
 */
#include "core/text/LineBreaks.h"

namespace LineBreaks {

QString toCrLf(QStringView text)
{
    QString out;
    // One extra eighth is a guess at how many CRs will be added; the string still grows past it if
    // needed.
    out.reserve(text.size() + text.size() / 8);
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text[i];
        if (c == QLatin1Char('\r')) {
            out += QLatin1String("\r\n");
            // Consuming the LF keeps a CR LF from counting as two breaks.
            if (i + 1 < n && text[i + 1] == QLatin1Char('\n'))
                ++i;
        } else if (c == QLatin1Char('\n')) {
            out += QLatin1String("\r\n");
        } else {
            out += c;
        }
    }
    return out;
}

QString toSingleBreaks(QStringView text)
{
    QString out;
    out.reserve(text.size());
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text[i];
        if (c == QLatin1Char('\r')) {
            out += QLatin1Char('\n');
            if (i + 1 < n && text[i + 1] == QLatin1Char('\n'))
                ++i;
        } else {
            out += c;
        }
    }
    return out;
}

qsizetype crLfLength(QStringView text)
{
    // Each break that is one unit adds one unit, while CR LF already counts two; "a\rb\nc\r\n" has
    // 7 units and gives 9.
    qsizetype units = text.size();
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == u'\r') {
            if (i + 1 < text.size() && text[i + 1] == u'\n')
                ++i;
            else
                ++units;
        } else if (c == u'\n' || c == QChar::ParagraphSeparator || c == QChar(0xFDD0)
                   || c == QChar(0xFDD1)) {
            ++units;
        }
    }
    return units;
}

} // namespace LineBreaks

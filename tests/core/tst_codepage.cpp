/*
 * Tests CodePage, which converts between QString and code page 932 bytes, with fixed cases and two
 * exhaustive sweeps. decodeCp932 and encodeCp932 each convert one way, and the encoder returns an
 * empty optional when any character has no code. decodeText chooses between UTF-8 and code page
 * 932. encodeForFile chooses between code page 932 and UTF-8, so that decodeText reads back
 * unchanged whatever it writes. The last test holds the encoder to the system's iconv, one
 * character at a time.
 */
#include "core/text/CodePage.h"

#include <QTest>

#include <iconv.h>

class tst_CodePage : public QObject
{
    Q_OBJECT

private slots:
    void decodesMicrosoftMapping_data();
    void decodesMicrosoftMapping();
    void encodesToStandardCodes_data();
    void encodesToStandardCodes();
    void badBytesBecomeReplacement_data();
    void badBytesBecomeReplacement();
    void detectsUtf8_data();
    void detectsUtf8();
    void refusesCharactersWithoutCode_data();
    void refusesCharactersWithoutCode();
    void fileEncodingFallsBackToUtf8();
    void everyDoubleByteCodeRoundTrips();
    void everyCharacterHasIconvsCode();
};

// Two codes can give one character, as the IBM and NEC rows decode to the same numeral. A 0x5C
// trail byte belongs to its kanji and is not read as a backslash, while a lone 0x5C stays a
// backslash.
void tst_CodePage::decodesMicrosoftMapping_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("text");
    QTest::newRow("wave dash") << QByteArray("\x81\x60") << QString(QChar(0xFF5E));
    QTest::newRow("backslash") << QByteArray("\x81\x5F") << QString(QChar(0xFF3C));
    QTest::newRow("parallel") << QByteArray("\x81\x61") << QString(QChar(0x2225));
    QTest::newRow("IBM roman one") << QByteArray("\xFA\x4A") << QString(QChar(0x2160));
    QTest::newRow("NEC roman one") << QByteArray("\x87\x54") << QString(QChar(0x2160));
    QTest::newRow("ascii and kana") << QByteArray("a\\~\xB1") << QStringLiteral("a\\~ｱ");
    QTest::newRow("hiragana") << QByteArray("\x82\xA0\x82\xA2") << QStringLiteral("あい");
    QTest::newRow("trail byte 0x5C") << QByteArray("\x95\x5C") << QStringLiteral("表");
    QTest::newRow("empty") << QByteArray() << QString();
}

void tst_CodePage::decodesMicrosoftMapping()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, text);
    QCOMPARE(CodePage::decodeCp932(bytes), text);
}

// Where two codes decode to the same character, the encoder picks one of them, so U+2160 goes to
// 87 54 and not to FA 4A. All 128 ASCII codes, control characters included, encode to themselves.
void tst_CodePage::encodesToStandardCodes_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("wave dash") << QString(QChar(0xFF5E)) << QByteArray("\x81\x60");
    QTest::newRow("backslash") << QString(QChar(0xFF3C)) << QByteArray("\x81\x5F");
    QTest::newRow("parallel") << QString(QChar(0x2225)) << QByteArray("\x81\x61");
    QTest::newRow("roman one") << QString(QChar(0x2160)) << QByteArray("\x87\x54");
    QTest::newRow("line break") << QStringLiteral("a\r\nb") << QByteArray("a\r\nb");
    QByteArray ascii;
    for (int c = 0; c < 0x80; ++c)
        ascii.append(static_cast<char>(c));
    QTest::newRow("every ASCII character") << QString::fromLatin1(ascii) << ascii;
    QTest::newRow("ASCII and kanji") << QStringLiteral("a\\表") << QByteArray("a\\\x95\x5C");
    QTest::newRow("empty") << QString() << QByteArray();
}

void tst_CodePage::encodesToStandardCodes()
{
    QFETCH(QString, text);
    QFETCH(QByteArray, bytes);
    const std::optional<QByteArray> encoded = CodePage::encodeCp932(text);
    QVERIFY(encoded);
    QCOMPARE(*encoded, bytes);
}

// Each byte that starts no valid code becomes one U+FFFD. A lead byte whose next byte cannot trail
// it gives U+FFFD alone, and that next byte is read again by itself, so the space survives.
void tst_CodePage::badBytesBecomeReplacement_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("text");
    const QChar bad(0xFFFD);
    QTest::newRow("0x80") << QByteArray("\x80") << QString(bad);
    QTest::newRow("0xFF") << QByteArray("a\xFF"
                                        "b")
                          << (QStringLiteral("a") + bad + QStringLiteral("b"));
    QTest::newRow("lone lead at end") << QByteArray("a\x82") << (QStringLiteral("a") + bad);
    QTest::newRow("lead with bad trail")
        << QByteArray("\x82\x20") << (QString(bad) + QStringLiteral(" "));
}

void tst_CodePage::badBytesBecomeReplacement()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, text);
    QCOMPARE(CodePage::decodeCp932(bytes), text);
}

// decodeText drops a UTF-8 mark and takes valid UTF-8 as UTF-8 whether or not a mark is there; any
// other bytes decode as code page 932.
void tst_CodePage::detectsUtf8_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("text");
    QTest::newRow("utf-8 with mark")
        << QByteArray("\xEF\xBB\xBFho\xE3\x81\x82") << QStringLiteral("hoあ");
    QTest::newRow("utf-8 mark, ascii only") << QByteArray("\xEF\xBB\xBF"
                                                          "abc")
                                            << QStringLiteral("abc");
    QTest::newRow("utf-8 without mark") << QByteArray("(\xE2\x97\x8F)") << QStringLiteral("(●)");
    QTest::newRow("code page 932") << QByteArray("\x82\xA0") << QStringLiteral("あ");
    QTest::newRow("ascii") << QByteArray("plain") << QStringLiteral("plain");
}

void tst_CodePage::detectsUtf8()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, text);
    QCOMPARE(CodePage::decodeText(bytes), text);
}

// encodeCp932 refuses the whole text when any one character has no code, even after characters it
// could encode, as in the emoji row.
void tst_CodePage::refusesCharactersWithoutCode_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("emoji") << QStringLiteral("a😀");
    QTest::newRow("A with ring") << QString(QChar(0x00C5));
    // iconv folds these to codes that read back as other characters.
    QTest::newRow("yen sign") << QString(QChar(0x00A5));
    QTest::newRow("wave dash U+301C") << QString(QChar(0x301C));
}

void tst_CodePage::refusesCharactersWithoutCode()
{
    QFETCH(QString, text);
    QVERIFY(!CodePage::encodeCp932(text));
}

void tst_CodePage::fileEncodingFallsBackToUtf8()
{
    // encodeForFile writes code page 932 when every character has a code, and writes UTF-8 as soon
    // as one character lacks it, here the emoji.
    QCOMPARE(CodePage::encodeForFile(QStringLiteral("あ")), QByteArray("\x82\xA0"));
    const QString mixed = QStringLiteral("あ😀");
    const QByteArray bytes = CodePage::encodeForFile(mixed);
    QCOMPARE(bytes, mixed.toUtf8());
    QCOMPARE(CodePage::decodeText(bytes), mixed);

    // Found by fuzzing: a leading U+FEFF must not be taken for a mark on reading.
    const QString leadingMark = QString(QChar(0xFEFF)) + QChar(0xFEFF);
    QCOMPARE(CodePage::decodeText(CodePage::encodeForFile(leadingMark)), leadingMark);

    // Found by fuzzing: these code page 932 bytes (C2 82 C2 87 54) are valid UTF-8.
    const QString utf8LookAlike = CodePage::decodeCp932("\xC2\x82\xC2\xFA\x4A");
    // FA 4A decodes to U+2160, which encodes as 87 54, so the text's own code page 932 form is the
    // listed bytes, and those are valid UTF-8; the text must still read back unchanged.
    QCOMPARE(CodePage::decodeText(CodePage::encodeForFile(utf8LookAlike)), utf8LookAlike);
}

void tst_CodePage::everyDoubleByteCodeRoundTrips()
{
    // Whatever a pair decodes to must encode to a code that reads back the same.
    for (int lead = 0x81; lead <= 0xFC; ++lead) {
        for (int trail = 0x40; trail <= 0xFC; ++trail) {
            const char pair[2] = {static_cast<char>(lead), static_cast<char>(trail)};
            const QString text = CodePage::decodeCp932(QByteArrayView(pair, 2));
            // A pair that is not a code decodes to more than one character or to U+FFFD, and it is
            // skipped. Only the read-back is compared, not the bytes, because a pair such as FA 4A
            // encodes to a different code.
            if (text.size() != 1 || text[0] == QChar(0xFFFD))
                continue;
            const std::optional<QByteArray> encoded = CodePage::encodeCp932(text);
            // The message names the pair in hex, so lead 0x95 with trail 0x5C shows as 955c.
            QVERIFY2(encoded, qPrintable(QString::number(lead << 8 | trail, 16)));
            QCOMPARE(CodePage::decodeCp932(*encoded), text);
        }
    }
}

void tst_CodePage::everyCharacterHasIconvsCode()
{
    // The program encodes by tables made when it is built; the system's converter is the
    // reference, less the codes that read back as another character.
    iconv_t cd = iconv_open("CP932", "UTF-16LE");
    QVERIFY(cd != reinterpret_cast<iconv_t>(-1));
    // Every UTF-16 unit outside the surrogate range is a whole character on its own.
    for (char32_t unit = 0; unit <= 0xFFFF; ++unit) {
        if (unit >= 0xD800 && unit <= 0xDFFF)
            continue;
        const QString text(QChar(static_cast<char16_t>(unit)));
        // Resets the converter's shift state so that no earlier unit affects this one.
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
        char *in = reinterpret_cast<char *>(const_cast<QChar *>(text.data()));
        std::size_t inLeft = 2;
        char out[4];
        char *outPtr = out;
        std::size_t outLeft = sizeof out;
        // expected stays empty when iconv has no code, and also when its code decodes here to a
        // different character, as for the yen sign and U+301C.
        std::optional<QByteArray> expected;
        if (iconv(cd, &in, &inLeft, &outPtr, &outLeft) != static_cast<std::size_t>(-1)) {
            const QByteArray bytes(out, outPtr - out);
            if (CodePage::decodeCp932(bytes) == text)
                expected = bytes;
        }
        // The encoder must match exactly: giving a code where iconv has none, or none where iconv
        // has one, fails with the unit shown in hex.
        QVERIFY2(CodePage::encodeCp932(text) == expected, qPrintable(QString::number(unit, 16)));
    }
    iconv_close(cd);
}

QTEST_GUILESS_MAIN(tst_CodePage)
#include "tst_codepage.moc"

/*
 * Generates the benchmark inputs from fixed seeds, so every run writes the same bytes: kaomoji and
 * phrase lists, and compositions of an exact length. A list is built line by line from a seeded
 * std::mt19937, joined with CR LF and encoded with CodePage::encodeCp932. Each kind of input has
 * its own seed offset from kSeed, so lists and compositions do not share a sequence. writeLists
 * puts both lists into a directory, creating it if needed.
 */
#include "bench/BenchInputs.h"

#include "core/text/CodePage.h"

#include <QDir>
#include <QFile>

#include <random>

namespace {

constexpr unsigned kSeed = 932;

const QString kArms = QStringLiteral("ヽ＼ノ／ヾ〃σ");
const QString kEyes = QStringLiteral("＾´｀・ﾟ≧≦＞＜°￣；＊");
const QString kMouths = QStringLiteral("ω∀▽Д_ー皿ε口◇");
const QString kKana
    = QStringLiteral("あいうえおかきくけこさしすせそたちつてとなにぬねのはひふへほまみむめ"
                     "もやゆよらりるれろわをんアイウエオカキクケコサシスセソ");
const QString kKanji = QStringLiteral("今日明朝夜本当有難御免了解待遅早行来見言思楽笑泣");

QChar pick(std::mt19937 &random, const QString &from)
{
    // The index is uniform over 0 to size − 1.
    return from.at(std::uniform_int_distribution<qsizetype>(0, from.size() - 1)(random));
}

QString kaomoji(std::mt19937 &random)
{
    // One eye is drawn and used on both sides of the mouth.
    const QChar eye = pick(random, kEyes);
    QString face;
    // Each arm is present with even odds, independently of the other.
    if (random() % 2)
        face += pick(random, kArms);
    face += QLatin1Char('(') + eye + pick(random, kMouths) + eye + QLatin1Char(')');
    if (random() % 2)
        face += pick(random, kArms);
    return face;
}

QString phrase(std::mt19937 &random)
{
    QString text;
    // The length is 3 plus 0 to 6, so 3 to 9 characters.
    const int length = 3 + static_cast<int>(random() % 7);
    for (int i = 0; i < length; ++i)
        text += pick(random, random() % 3 ? kKana : kKanji);
    return text;
}

template<typename Line>
QByteArray list(int lines, unsigned seed, Line line)
{
    std::mt19937 random(seed);
    QString text;
    for (int i = 0; i < lines; ++i)
        text += line(random) + QLatin1String("\r\n");
    return *CodePage::encodeCp932(text);
}

void write(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        qFatal("cannot write %s", qPrintable(path));
}

} // namespace

namespace BenchInputs {

QByteArray kaomojiList(int lines)
{
    return list(lines, kSeed, [](std::mt19937 &random) {
        // Two lines in three are a bare kaomoji; the third is a kaomoji followed by a phrase.
        return random() % 3 ? kaomoji(random) : kaomoji(random) + phrase(random);
    });
}

QByteArray phraseList(int lines)
{
    return list(lines, kSeed + 1, phrase);
}

QString composition(qsizetype length)
{
    std::mt19937 random(kSeed + 2);
    QString text;
    text.reserve(length);
    // The text always ends at exactly length units: a CR LF goes in at each size of 40 modulo 42,
    // but only if both units fit. Length 100 gives 40 kana, CR LF, 40 kana, CR LF, and 16 kana;
    // length 41 gives 41 kana.
    while (text.size() < length) {
        if (text.size() % 42 == 40 && text.size() + 2 <= length)
            text += QLatin1String("\r\n");
        else
            text += pick(random, kKana);
    }
    return text;
}

void writeLists(const QString &directory, int lines)
{
    // Creates missing parents too; write ends the program on any failure or short write.
    QDir().mkpath(directory);
    write(directory + QLatin1String("/kao1.txt"), kaomojiList(lines));
    write(directory + QLatin1String("/morvela1.txt"), phraseList(lines));
}

} // namespace BenchInputs

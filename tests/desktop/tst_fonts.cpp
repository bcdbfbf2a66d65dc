/*
 * Checks on the machine's real fonts that each Fonts::Family maps to its ordered list of names and
 * that a made font uses the first installed one. It also checks that a glyph the chosen family
 * lacks is drawn by another installed font rather than as the missing-glyph box. Both tests read
 * only QFontDatabase and skip where the machine cannot show the case.
 */
#include "desktop/Fonts.h"

#include <QApplication>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetrics>
#include <QGlyphRun>
#include <QTest>
#include <QTextLayout>

// The layouts' fonts as this machine has them.
class tst_Fonts : public QObject
{
    Q_OBJECT

private slots:
    void firstInstalledFamily_data();
    void firstInstalledFamily();
    void glyphsTheFamilyLacks();
};

// Each row pairs a family with its list of names in order of preference.
void tst_Fonts::firstInstalledFamily_data()
{
    QTest::addColumn<int>("family");
    QTest::addColumn<QStringList>("families");
    QTest::newRow("ＭＳ Ｐゴシック")
        << int(Fonts::Family::MsPGothic)
        << QStringList{"ＭＳ Ｐゴシック", "MS PGothic", "IPAPGothic", "Noto Sans CJK JP"};
    QTest::newRow("ＭＳ 明朝") << int(Fonts::Family::MsMincho)
                               << QStringList{"ＭＳ 明朝", "MS Mincho", "IPAMincho",
                                              "Noto Serif CJK JP"};
    QTest::newRow("Times New Roman")
        << int(Fonts::Family::TimesNewRoman) << QStringList{"Times New Roman", "Liberation Serif"};
}

void tst_Fonts::firstInstalledFamily()
{
    QFETCH(int, family);
    QFETCH(QStringList, families);
    QCOMPARE(Fonts::families(Fonts::Family(family)), families);

    const QStringList installed = QFontDatabase::families();
    QString first;
    // Only the first installed name counts, matched without regard to case; with only IPAPGothic
    // and Noto Sans CJK JP installed, MsPGothic gives IPAPGothic.
    for (const QString &name : families) {
        if (first.isEmpty() && installed.contains(name, Qt::CaseInsensitive))
            first = name;
    }
    // The program's dependencies install one of each list.
    QVERIFY(!first.isEmpty());
    // Arguments are the family, a pixel size of 15, and bold.
    const QFont font = Fonts::font(Fonts::Family(family), 15, true);
    // The font names the one installed family only, and QFontInfo confirms the system resolves it
    // to that same name.
    QCOMPARE(font.families(), QStringList(first));
    QCOMPARE(QFontInfo(font).family(), first);
    QCOMPARE(font.pixelSize(), 15);
    QVERIFY(font.bold());
}

// A kaomoji's eye that the Japanese fonts lack still comes from a font that has it, not as the
// missing-glyph box.
void tst_Fonts::glyphsTheFamilyLacks()
{
    const QString text = QStringLiteral("(◕ᴗ◕)ノ");
    const QFont font = Fonts::font(Fonts::Family::MsPGothic, 15);
    QFont alone = font;
    // With merging off, inFont checks the family alone and no fallback font.
    alone.setStyleStrategy(QFont::NoFontMerging);
    if (QFontMetrics(alone).inFont(QChar(0x25D5)))
        QSKIP("the family has the glyph itself");
    bool elsewhere = false;
    // Every installed family is asked, each without merging; if none has the glyph, the test is
    // skipped.
    for (const QString &name : QFontDatabase::families()) {
        QFont other(name);
        other.setStyleStrategy(QFont::NoFontMerging);
        elsewhere = elsewhere || QFontMetrics(other).inFont(QChar(0x25D5));
    }
    if (!elsewhere)
        QSKIP("no font here has the glyph");

    QTextLayout layout(text, font);
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
    QStringList shownBy;
    // Glyph index 0 is a font's missing glyph; a failure names the font of that run.
    for (const QGlyphRun &run : layout.glyphRuns()) {
        shownBy.append(run.rawFont().familyName());
        QVERIFY2(!run.glyphIndexes().contains(0), qPrintable(run.rawFont().familyName()));
    }
    // Exactly two runs: the family itself for the rest of the text and one other font for the eye.
    QCOMPARE(shownBy.size(), 2);
    QVERIFY(shownBy.contains(font.family()));
}

QTEST_MAIN(tst_Fonts)
#include "tst_fonts.moc"

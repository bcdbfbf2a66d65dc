/*
 * Drives CompositionText through replace calls marked Program or User and checks what it reports
 * back. Positions passed to replace, between and fits, and those in each Edit, count the
 * LF-separated lines. text, length and lengthBetween count each CR LF as two. Only User edits go
 * into the undo history.
 */
#include "core/composition/CompositionText.h"

#include <QTest>

// The composition's text without a box: CR LF between lines in what goes out, its count, its
// capacity, and the user's edits undone and done again.
class tst_CompositionText : public QObject
{
    Q_OBJECT

private slots:
    void textAndCount_data();
    void textAndCount();
    void capacity_data();
    void capacity();
    void undoJoinsKeysAsTextBoxesDo();
    void programEditsClearTheHistory();
};

using Origin = CompositionText::Origin;

// A line break is one unit in lines but two in text, so "a\nb\n\nc" is 6 units in lines and 9 in
// text, and length is 9.
void tst_CompositionText::textAndCount_data()
{
    QTest::addColumn<QString>("lines");
    QTest::addColumn<QString>("text");
    QTest::newRow("empty") << QString() << QString();
    QTest::newRow("one line") << "abc"
                              << "abc";
    QTest::newRow("lines") << "a\nb\n\nc"
                           << "a\r\nb\r\n\r\nc";
    QTest::newRow("a final break") << "あ\n"
                                   << "あ\r\n";
    QTest::newRow("emoji") << "😀\n😀"
                           << "😀\r\n😀";
}

void tst_CompositionText::textAndCount()
{
    QFETCH(QString, lines);
    QFETCH(QString, text);
    CompositionText composition;
    composition.replace(0, 0, lines, Origin::Program);
    QCOMPARE(composition.lines(), lines);
    QCOMPARE(composition.text(), text);
    QCOMPARE(composition.length(), text.size());
    // Any part counts and reads as its CR LF text.
    for (qsizetype from = 0; from <= lines.size(); ++from) {
        for (qsizetype to = from; to <= lines.size(); ++to) {
            const QString part = composition.between(from, to);
            QCOMPARE(
                part,
                QString(lines.mid(from, to - from)).replace(QChar(u'\n'), QStringLiteral("\r\n")));
            QCOMPARE(composition.lengthBetween(from, to), part.size());
        }
    }
}

void tst_CompositionText::capacity_data()
{
    QTest::addColumn<qsizetype>("from");
    QTest::addColumn<qsizetype>("to");
    QTest::addColumn<QString>("piece");
    QTest::addColumn<bool>("fits");
    // "ab\ncd" counts 6 of a capacity of 8.
    QTest::newRow("two more") << 0LL << 0LL << "xy" << true;
    // Only 2 of the capacity remain, so three more characters overflow it.
    QTest::newRow("three more") << 0LL << 0LL << "xyz" << false;
    QTest::newRow("a line break is two") << 0LL << 0LL << "\n" << true;
    QTest::newRow("CR LF is two") << 0LL << 0LL << "x\r\n" << false;
    // Replacing positions 1 to 4 removes "b\nc", worth 4, which leaves 2 of 8 used; six more reach
    // 8 exactly.
    QTest::newRow("a replaced line break gives two back") << 1LL << 4LL << "uvwxyz" << true;
    QTest::newRow("... and no more") << 1LL << 4LL << "tuvwxyz" << false;
}

void tst_CompositionText::capacity()
{
    QFETCH(qsizetype, from);
    QFETCH(qsizetype, to);
    QFETCH(QString, piece);
    QFETCH(bool, fits);
    CompositionText composition;
    composition.setCapacity(8);
    composition.replace(0, 0, u"ab\ncd", Origin::Program);
    QCOMPARE(composition.fits(from, to, piece), fits);
}

void tst_CompositionText::undoJoinsKeysAsTextBoxesDo()
{
    CompositionText composition;
    // Because the program inserted it, the x is no undo step, and undoing stops with it still in
    // place.
    composition.replace(0, 0, u"x", Origin::Program);
    // Typed one after another: one step.
    for (const QChar c : QStringView(u"abc"))
        composition.replace(composition.size(), composition.size(), QString(c), Origin::User);
    // Deleted by Delete, then by Backspace: one step.
    composition.replace(1, 2, {}, Origin::User);
    composition.replace(1, 2, {}, Origin::User);
    composition.replace(0, 1, {}, Origin::User);
    QCOMPARE(composition.lines(), QStringLiteral("c"));
    // A paste stands alone.
    composition.replace(1, 1, u"PQ\nR", Origin::User);
    QCOMPARE(composition.lines(), QStringLiteral("cPQ\nR"));

    // The Edit gives the undone change in line positions: the paste PQ\nR started at 1 and is 4
    // units long, not 5 as CR LF text.
    std::optional<CompositionText::Edit> edit = composition.undo();
    QVERIFY(edit);
    QCOMPARE(edit->from, 1);
    QCOMPARE(edit->removed, 4);
    QCOMPARE(composition.lines(), QStringLiteral("c"));
    composition.undo();
    QCOMPARE(composition.lines(), QStringLiteral("xabc"));
    composition.undo();
    QCOMPARE(composition.lines(), QStringLiteral("x"));
    QVERIFY(!composition.canUndo());
    QVERIFY(!composition.undo());

    composition.redo();
    QCOMPARE(composition.lines(), QStringLiteral("xabc"));
    QCOMPARE(composition.length(), 4);
    // A new edit drops what was undone.
    composition.replace(0, 0, u"\n", Origin::User);
    QVERIFY(!composition.canRedo());
    QCOMPARE(composition.text(), QStringLiteral("\r\nxabc"));
    // The inserted line break adds 2 to length, which goes from 4 to 6.
    QCOMPARE(composition.length(), 6);
}

// The User undo leaves a redo step, and the next User edit drops it. The Program edit then clears
// b's undo step as well, but its own text stays.
void tst_CompositionText::programEditsClearTheHistory()
{
    CompositionText composition;
    composition.replace(0, 0, u"a", Origin::User);
    composition.undo();
    composition.replace(0, 0, u"b", Origin::User);
    composition.replace(0, 1, u"c", Origin::Program);
    QVERIFY(!composition.canUndo());
    QVERIFY(!composition.canRedo());
    QCOMPARE(composition.lines(), QStringLiteral("c"));
}

QTEST_MAIN(tst_CompositionText)
#include "tst_compositiontext.moc"

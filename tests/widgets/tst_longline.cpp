#include "FileBench.h"
#include "widgets/text_boxes/SoftBreaks.h"

#include <QApplication>
#include <QClipboard>
#include <QInputMethodEvent>
#include <QMimeData>
#include <QTextBlock>
#include <QTextDocument>

using namespace TestSupport;

namespace {

constexpr qsizetype kCapacity = CompositionBox::kCapacity;
constexpr int kPiece = SoftBreaks::kPiece;

// A line of length units with no place to break it, each unit telling where it stands.
QString letters(qsizetype length)
{
    QString text(length, Qt::Uninitialized);
    for (qsizetype i = 0; i < length; ++i)
        text[i] = QChar(char16_t(u'a' + i % 26));
    return text;
}

} // namespace

// The composition's longest lines: the box shows them in pieces, and the pieces' breaks
// are never part of what is published, saved, counted or copied.
class tst_LongLine : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void largestTextRoundTrips_data();
    void largestTextRoundTrips();
    void keysStepOverTheBoxsOwnBreaks_data();
    void keysStepOverTheBoxsOwnBreaks();
    void copiedSelectionHasNoBreakOfTheBox();
    void undoAfterDeletingAcrossABreakBringsNoLineBreak();
    void boxsOwnUndoStaysForShortLines();
    void pastesGrowingALineAreCut();
    void capacityCountsNoBreakOfTheBox();
    void wordKeysReachOverABreak_data();
    void wordKeysReachOverABreak();
    void inputMethodSeesTheWholeLine();
    void dropAcrossABreak();
    void fileOfExactlyTheReadLimitOpens();

private:
    CompositionBox &box() { return m_bench->mainWindow().compositionBox(); }
    CappedTextEdit *edit() { return box().widget(); }
    // The box's position at the start of its second block.
    int secondBlock() { return edit()->document()->firstBlock().next().position(); }
    void setCaret(int position, int anchor = -1);

    std::optional<FileBench> m_bench;
};

void tst_LongLine::init()
{
    m_bench.emplace();
    QVERIFY(m_bench->isValid());
    setClipboardText(QStringLiteral("before"));
}

void tst_LongLine::cleanup()
{
    m_bench.reset();
}

void tst_LongLine::setCaret(int position, int anchor)
{
    QTextCursor cursor = edit()->textCursor();
    cursor.setPosition(anchor < 0 ? position : anchor);
    cursor.setPosition(position, QTextCursor::KeepAnchor);
    edit()->setTextCursor(cursor);
}

void tst_LongLine::largestTextRoundTrips_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("ASCII, one line") << letters(kCapacity);
    QTest::newRow("Japanese, one line") << QString(kCapacity, QChar(u'あ'));
    QTest::newRow("emoji, one line") << QStringLiteral("😀").repeated(kCapacity / 2);
    const QString line = letters(100'000) + QStringLiteral("\r\n");
    QString lines = line.repeated(kCapacity / line.size() + 1);
    lines.truncate(kCapacity);
    QTest::newRow("long lines, CR LF between") << lines;
}

void tst_LongLine::largestTextRoundTrips()
{
    QFETCH(QString, text);
    QCOMPARE(text.size(), kCapacity);
    m_bench->setComposition(text);
    QVERIFY(box().text() == text);
    QCOMPARE(box().textLength(), kCapacity);
    // No piece of the box starts inside a character.
    for (QTextBlock block = edit()->document()->firstBlock(); block.isValid();
         block = block.next()) {
        QVERIFY(block.length() - 1 <= 2 * SoftBreaks::kPiece);
        QVERIFY(block.text().isEmpty() || !block.text().front().isLowSurrogate());
    }

    QTest::mouseClick(m_bench->mainWindow().controls().copyButton, Qt::LeftButton);
    QVERIFY(clipboardText() == text);

    const QString path = m_bench->pathOf(QStringLiteral("largest.txt"));
    m_bench->save(path);
    m_bench->setComposition(QString());
    m_bench->open(path);
    QVERIFY(m_bench->composition() == text);
}

void tst_LongLine::keysStepOverTheBoxsOwnBreaks_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("from"); // 0: the second block's start, 1: the first block's end
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("expected");
    const QString text = letters(3 * kPiece);
    QTest::newRow("Backspace deletes the character before")
        << int(Qt::Key_Backspace) << 0 << QString() << QString(text).remove(kPiece - 1, 1);
    QTest::newRow("Delete deletes the character after")
        << int(Qt::Key_Delete) << 1 << QString() << QString(text).remove(kPiece, 1);
    QTest::newRow("Left goes before the character before")
        << int(Qt::Key_Left) << 0 << "X" << QString(text).insert(kPiece - 1, u'X');
    QTest::newRow("Right goes after the character after")
        << int(Qt::Key_Right) << 1 << "X" << QString(text).insert(kPiece + 1, u'X');
}

void tst_LongLine::keysStepOverTheBoxsOwnBreaks()
{
    QFETCH(int, key);
    QFETCH(int, from);
    QFETCH(QString, typed);
    QFETCH(QString, expected);
    m_bench->setComposition(letters(3 * kPiece));
    QCOMPARE(secondBlock(), kPiece + 1);
    setCaret(from == 0 ? secondBlock() : secondBlock() - 1);
    edit()->setFocus();

    QTest::keyClick(edit(), Qt::Key(key));
    if (!typed.isEmpty())
        QTest::keyClicks(edit(), typed);

    QVERIFY(box().text() == expected);
    QCOMPARE(box().textLength(), expected.size());
}

void tst_LongLine::copiedSelectionHasNoBreakOfTheBox()
{
    const QString text = letters(3 * kPiece);
    m_bench->setComposition(text);
    setCaret(secondBlock() + 8, secondBlock() - 9);
    edit()->setFocus();
    QTest::keyClick(edit(), Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(clipboardText(), text.mid(kPiece - 8, 16));
}

// The box's own undo would bring a removed break of its own back as a line break.
void tst_LongLine::undoAfterDeletingAcrossABreakBringsNoLineBreak()
{
    const QString text = letters(3 * kPiece);
    m_bench->setComposition(text);
    setCaret(secondBlock() + 4, secondBlock() - 5);
    edit()->setFocus();
    QTest::keyClick(edit(), Qt::Key_Delete);
    const QString deleted = QString(text).remove(kPiece - 4, 8);
    QVERIFY(box().text() == deleted);
    QTest::keyClick(edit(), Qt::Key_Z, Qt::ControlModifier);
    QVERIFY(!box().text().contains(u'\n'));
    QCOMPARE(box().textLength(), box().text().size());
}

// Lines the box shows whole keep the box's own undo history.
void tst_LongLine::boxsOwnUndoStaysForShortLines()
{
    m_bench->setComposition(QStringLiteral("ab"));
    edit()->moveCursor(QTextCursor::End);
    edit()->setFocus();
    QTest::keyClicks(edit(), QStringLiteral("cd"));
    QCOMPARE(box().text(), QStringLiteral("abcd"));
    QTest::keyClick(edit(), Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(box().text(), QStringLiteral("ab"));
}

// Pieces too short to be cut on their way in make a line that is cut once it is long.
void tst_LongLine::pastesGrowingALineAreCut()
{
    m_bench->setComposition(letters(kPiece));
    edit()->setFocus();
    const QString pasted = QString(kPiece - 100, QChar(u'あ'));
    setClipboardText(pasted);
    QString expected = letters(kPiece);
    for (int paste = 0; paste < 3; ++paste) {
        setCaret(100);
        QTest::keyClick(edit(), Qt::Key_V, Qt::ControlModifier);
        expected.insert(100, pasted);
    }
    QVERIFY(box().text() == expected);
    for (QTextBlock block = edit()->document()->firstBlock(); block.isValid(); block = block.next())
        QVERIFY(block.length() - 1 <= 2 * SoftBreaks::kPiece);
}

void tst_LongLine::capacityCountsNoBreakOfTheBox()
{
    m_bench->setComposition(letters(kCapacity - 1));
    QCOMPARE(box().textLength(), kCapacity - 1);
    edit()->moveCursor(QTextCursor::End);
    edit()->setFocus();
    QTest::keyClick(edit(), Qt::Key_B);
    QCOMPARE(box().textLength(), kCapacity);
    QTest::keyClick(edit(), Qt::Key_B);
    QCOMPARE(box().textLength(), kCapacity);

    // Two characters selected across a break of the box's own: two go, three would come.
    const QString full = box().text();
    setCaret(secondBlock() + 1, secondBlock() - 2);
    setClipboardText(QStringLiteral("xyz"));
    QTest::keyClick(edit(), Qt::Key_V, Qt::ControlModifier);
    QVERIFY(box().text() == full);
    setClipboardText(QStringLiteral("xy"));
    QTest::keyClick(edit(), Qt::Key_V, Qt::ControlModifier);
    QVERIFY(box().text() == QString(full).replace(kPiece - 1, 2, QStringLiteral("xy")));

    // A selection that ends at a break of the box's own: the break is no text.
    const QString before = box().text();
    setCaret(secondBlock() - 1, secondBlock() - 3);
    const qsizetype from = edit()->toText(secondBlock() - 3);
    QVERIFY(edit()->textCursor().selectedText().size() == 2);
    setClipboardText(QStringLiteral("ab"));
    QTest::keyClick(edit(), Qt::Key_V, Qt::ControlModifier);
    QVERIFY(box().text() == QString(before).replace(from, 2, QStringLiteral("ab")));
    setCaret(secondBlock(), secondBlock() - 3);
    QTest::keyClick(edit(), Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(box().textLength(), kCapacity);
}

void tst_LongLine::wordKeysReachOverABreak_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("side");
    QTest::newRow("Ctrl+Backspace at a piece's start") << int(Qt::Key_Backspace) << 1;
    QTest::newRow("Ctrl+Delete at a piece's end") << int(Qt::Key_Delete) << 0;
}

// As in the line without pieces: a text cursor in it says what the word is.
void tst_LongLine::wordKeysReachOverABreak()
{
    QFETCH(int, key);
    QFETCH(int, side);
    const QString text = QStringLiteral("word ").repeated(3 * kPiece / 5);
    m_bench->setComposition(text);
    setCaret(secondBlock() - 1 + side);
    const qsizetype caret = edit()->toText(edit()->textCursor().position());
    QTextDocument plain(text);
    QTextCursor word(&plain);
    word.setPosition(int(caret));
    word.movePosition(key == Qt::Key_Backspace ? QTextCursor::PreviousWord : QTextCursor::NextWord,
                      QTextCursor::KeepAnchor);
    QVERIFY(word.hasSelection());
    word.removeSelectedText();

    edit()->setFocus();
    QTest::keyClick(edit(), Qt::Key(key), Qt::ControlModifier);
    QVERIFY(box().text() == plain.toPlainText());
}

// An input method reads the caret's line as the text has it and replaces text across a
// break of the box's own in the text's own count.
void tst_LongLine::inputMethodSeesTheWholeLine()
{
    const QString text = letters(3 * kPiece);
    m_bench->setComposition(QStringLiteral("first\r\n") + text);
    // In the long line's second piece.
    setCaret(edit()->document()->findBlockByNumber(2).position() + 10);
    const int caret = kPiece + 10;
    const QWidget *asWidget = edit();
    QCOMPARE(asWidget->inputMethodQuery(Qt::ImCursorPosition).toInt(), 2048);
    QVERIFY(asWidget->inputMethodQuery(Qt::ImSurroundingText).toString()
            == text.mid(caret - 2048, 4096));
    QVERIFY(asWidget->inputMethodQuery(Qt::ImTextBeforeCursor).toString()
            == text.mid(caret - 2048, 2048));

    // Twenty units before the caret and ten after it, the break among them.
    QInputMethodEvent replacing;
    replacing.setCommitString(QStringLiteral("漢"), -20, 30);
    QCoreApplication::sendEvent(edit(), &replacing);
    QVERIFY(box().text()
            == QStringLiteral("first\r\n")
                + QString(text).replace(caret - 20, 30, QStringLiteral("漢")));
}

// A text dropped onto the box goes in where it was dropped, its line breaks as line breaks.
void tst_LongLine::dropAcrossABreak()
{
    const QString text = letters(3 * kPiece);
    m_bench->setComposition(text);
    setCaret(secondBlock());
    const QPoint at = edit()->cursorRect().center();
    const qsizetype where = edit()->toText(edit()->cursorForPosition(at).position());
    QMimeData dropped;
    dropped.setText(QStringLiteral("x\ny"));
    // Qt takes a drop only where the drag entered.
    QDragEnterEvent enter(at, Qt::CopyAction, &dropped, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(edit()->viewport(), &enter);
    QDropEvent drop(at, Qt::CopyAction, &dropped, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(edit()->viewport(), &drop);
    QVERIFY(box().text() == QString(text).insert(where, QStringLiteral("x\r\ny")));
    QTest::keyClick(edit(), Qt::Key_Z, Qt::ControlModifier);
    QVERIFY(box().text() == text);
}

// The largest file Open reads: a UTF-8 mark and the largest composition of characters of
// three bytes each.
void tst_LongLine::fileOfExactlyTheReadLimitOpens()
{
    const QString path = m_bench->pathOf(QStringLiteral("limit.txt"));
    const QString largest(kCapacity, QChar(0x2600));
    QByteArray bytes = "\xEF\xBB\xBF" + largest.toUtf8();
    QVERIFY(writeFile(path, bytes));
    ErrorBoxRecorder errors;
    m_bench->open(path);
    QVERIFY(errors.texts.isEmpty());
    QVERIFY(m_bench->composition() == largest);

    m_bench->setComposition(QStringLiteral("kept"));
    QVERIFY(writeFile(path, bytes + "a"));
    m_bench->open(path);
    QCOMPARE(errors.texts, QStringList{kTooLong});
    QCOMPARE(m_bench->composition(), QStringLiteral("kept"));
    QCOMPARE(clipboardText(), QStringLiteral("before"));
}

QTEST_MAIN(tst_LongLine)
#include "tst_longline.moc"

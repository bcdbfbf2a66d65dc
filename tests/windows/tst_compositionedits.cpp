/*
 * Drives the main window's composition box, which cuts long lines into pieces at soft breaks, with
 * random edits and checks it against PlainComposition, a string edited under the same undo rules
 * but with no pieces. Each step() makes one edit on the box through real key, input method,
 * clipboard or button events and mirrors it on the plain string. agrees() then compares the lines,
 * the count, the selection, the shown blocks and the published text, and moves the plain caret to
 * the box's caret. Positions cross between the two through the box's toText and toBox. The
 * reported cases replay fixed scenarios at the box's own piece length and compare the whole text,
 * the copied text and the count.
 */
#include "TestSupport.h"
#include "core/text/LineBreaks.h"
#include "main_window/MainWindow.h"
#include "ui_MainWindow.h"

#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QRandomGenerator>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>

using namespace TestSupport;

namespace {

// Piece length set on the box for the random test; pasted texts run to three pieces and opened
// ones to six, so most edits cross soft breaks. agrees() accepts blocks of up to 2 * kPiece
// characters.
constexpr int kPiece = 8;

// The composition as a plain string, edited as a text box without pieces would edit it: the
// reference that the box, cutting its lines into pieces of kPiece, must agree with.
class PlainComposition final
{
public:
    // The text with each line break as one character, the form agrees() compares with the box's
    // lines; LineBreaks::toCrLf gives the counted and published form.
    QString lines;
    // Text positions, not box positions; every edit, undo and redo collapses them to one caret
    // after the changed text.
    qsizetype anchor = 0;
    qsizetype caret = 0;
    // The text the window's Undo button brings back: set just before each text line insertion, and
    // kept by every other edit here.
    QString snapshot;

    qsizetype selectionStart() const { return qMin(anchor, caret); }
    qsizetype selectionEnd() const { return qMax(anchor, caret); }

    // The user replaces [from, to) by inserted.
    void userEdit(qsizetype from, qsizetype to, const QString &inserted)
    {
        // The removed text is read before the replacement, since undo needs it back. A step that
        // continues the last one of its kind merges into it, so one Ctrl+Z undoes the whole run:
        // typing 'a' at 3 and then 'b' at 4 leaves one step {3, "", "ab"}.
        const QString removed = lines.mid(from, to - from);
        const Step step{from, removed, inserted, kindOf(removed, inserted)};
        lines.replace(from, to - from, inserted);
        anchor = caret = from + inserted.size();
        // A new user edit makes undone steps unreachable, so Ctrl+Shift+Z after it changes
        // nothing.
        m_undone.clear();
        if (!m_done.isEmpty() && joins(m_done.last(), step))
            join(m_done.last(), step);
        else
            m_done.append(step);
    }

    // Clear, Open, the text line and the Undo button take this path: no step is recorded and both
    // lists are emptied, so a later Ctrl+Z or Ctrl+Shift+Z leaves the plain string as it is.
    void programEdit(qsizetype from, qsizetype to, const QString &inserted)
    {
        lines.replace(from, to - from, inserted);
        anchor = caret = from + inserted.size();
        m_done.clear();
        m_undone.clear();
    }

    // With no selection, start and end are both the caret, so this inserts at the caret.
    void replaceSelection(const QString &inserted)
    {
        userEdit(selectionStart(), selectionEnd(), inserted);
    }

    // Each call moves one step between the lists; on an empty list nothing happens.
    void undo() { moveStep(m_done, m_undone, false); }
    void redo() { moveStep(m_undone, m_done, true); }

    // What Ctrl+Backspace and Ctrl+Delete remove: to the word's start or end, as a text
    // cursor finds it in the text without pieces.
    std::pair<qsizetype, qsizetype> wordRange(bool backward) const
    {
        // A throwaway document holding the text without pieces, so the word boundaries are those
        // Qt's cursor finds and no soft break can stop it.
        QTextDocument document;
        document.setPlainText(lines);
        QTextCursor cursor(&document);
        cursor.setPosition(int(caret));
        cursor.movePosition(backward ? QTextCursor::PreviousWord : QTextCursor::NextWord,
                            QTextCursor::KeepAnchor);
        // When there is no word to cross, from equals to and step() removes nothing.
        return {cursor.selectionStart(), cursor.selectionEnd()};
    }

private:
    enum class Kind { Other, Typing, Deleting };
    struct Step
    {
        qsizetype from;
        QString removed;
        QString inserted;
        Kind kind;
    };

    // Keys typed one after another are undone together, and so are keys deleting.
    static bool isKeystroke(const QString &text)
    {
        // At most two UTF-16 units and no line feed, so a Ctrl+Enter break, a paste or a longer
        // commit never joins a run.
        return !text.isEmpty() && text.size() <= 2 && !text.contains('\n');
    }

    // Removing '' and inserting 'x' is Typing; removing 'x' and inserting '' is Deleting. Typing
    // over a selection both removes and inserts, so it is Other and stands alone.
    static Kind kindOf(const QString &removed, const QString &inserted)
    {
        if (removed.isEmpty() && isKeystroke(inserted))
            return Kind::Typing;
        if (inserted.isEmpty() && isKeystroke(removed))
            return Kind::Deleting;
        return Kind::Other;
    }

    // Typing joins when it starts where the last insertion ended. Deleting joins when it ends
    // where the last deletion began, as Backspace does ({5, "c"} and then {4, "b"}), or when it
    // begins at the same place, as Delete does while later text moves left.
    static bool joins(const Step &last, const Step &step)
    {
        if (last.kind != step.kind || step.kind == Kind::Other)
            return false;
        if (step.kind == Kind::Typing)
            return step.from == last.from + last.inserted.size();
        return step.from + step.removed.size() == last.from || step.from == last.from;
    }

    // The last step of from, undone or done again, goes to to.
    void moveStep(QList<Step> &from, QList<Step> &to, bool doneAgain)
    {
        if (from.isEmpty())
            return;
        // Undo puts removed back in place of inserted: {4, "bc", ""} inserts "bc" at 4 and leaves
        // the caret at 6, and redo removes them again from the same place.
        const Step step = from.takeLast();
        const QString &gone = doneAgain ? step.removed : step.inserted;
        const QString &back = doneAgain ? step.inserted : step.removed;
        lines.replace(step.from, gone.size(), back);
        anchor = caret = step.from + back.size();
        to.append(step);
    }

    // Follows the same cases as joins(): {5, "c"} followed by {4, "b"} becomes {4, "bc"}, while a
    // second Delete at 4 appends its character to removed.
    static void join(Step &last, const Step &step)
    {
        if (step.kind == Kind::Typing) {
            last.inserted.append(step.inserted);
        } else if (step.from + step.removed.size() == last.from) {
            last.from = step.from;
            last.removed.prepend(step.removed);
        } else {
            last.removed.append(step.removed);
        }
    }

    // Steps in the order they were made; the last one is the next to be undone.
    QList<Step> m_done;
    QList<Step> m_undone;
};

} // namespace

// Thousands of random edits, by keys, an input method, the clipboard and the program's own
// commands, on the box and on a plain string alike; after each the box's text, count and
// caret and the published text agree with the string's. A failure names its seed, which
// MORVELA_SEED replays.
class tst_CompositionEdits : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void randomEditsAgreeWithAPlainString();
    void reportedCases_data();
    void reportedCases();

private:
    CappedTextEdit *edit() { return m_window->compositionBox().widget(); }
    QString randomText(int longest, bool lineBreaks);
    void placeCaret();
    QString step();
    void typeText(const QString &text);
    bool agrees(const QString &what, QString *difference);

    MainWindow *m_window = nullptr;
    Ui::MainWindow *ui = nullptr;
    QRandomGenerator m_random;
    // Reset at each run, except for its snapshot, and mirrored on every step.
    PlainComposition m_plain;
};

void tst_CompositionEdits::init()
{
    m_window = showMainWindow();
    ui = &m_window->controls();
    // A fresh string for each test function, so no history or snapshot crosses between functions.
    m_plain = PlainComposition();
}

void tst_CompositionEdits::cleanup()
{
    delete m_window;
}

QString tst_CompositionEdits::randomText(int longest, bool lineBreaks)
{
    // Spaces and punctuation give word boundaries for Ctrl+Backspace and Ctrl+Delete, and the
    // other letters put non-ASCII text into the box.
    static const QString letters = QStringLiteral("abc xyz,.あいう漢字");
    static const QStringList breaks{QStringLiteral("\r\n"), QStringLiteral("\n"),
                                    QStringLiteral("\r")};
    QString text;
    // One to longest characters, where a break counts as one of them though "\r\n" has two units,
    // so a paste with longest 24 can hold more than 24 units.
    const int length = m_random.bounded(1, longest + 1);
    for (int i = 0; i < length; ++i) {
        if (lineBreaks && m_random.bounded(8) == 0)
            text += breaks.at(m_random.bounded(breaks.size()));
        else
            text += letters.at(m_random.bounded(letters.size()));
    }
    return text;
}

void tst_CompositionEdits::typeText(const QString &text)
{
    for (const QChar c : text) {
        // Each character is its own key press, carrying Key_unknown and the character as its text.
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QCoreApplication::sendEvent(edit(), &press);
    }
}

// At any of the box's positions, the sides of its soft breaks included; a selection now
// and then.
void tst_CompositionEdits::placeCaret()
{
    // characterCount includes the final block separator, so end is the last position a cursor can
    // take, and bounded(end + 1) picks from 0 to end.
    const int end = edit()->document()->characterCount() - 1;
    const int caret = m_random.bounded(end + 1);
    // One time in three, a selection with a random anchor.
    const int anchor = m_random.bounded(3) == 0 ? m_random.bounded(end + 1) : caret;
    QTextCursor cursor = edit()->textCursor();
    cursor.setPosition(anchor);
    cursor.setPosition(caret, QTextCursor::KeepAnchor);
    edit()->setTextCursor(cursor);
    // toText maps the box positions to plain positions; both sides of a soft break give the same
    // text position, which agrees() relies on.
    m_plain.anchor = edit()->toText(anchor);
    m_plain.caret = edit()->toText(caret);
}

// One random edit on both; returns what it was.
QString tst_CompositionEdits::step()
{
    // The other half of the steps start from the caret left by the last step.
    if (m_random.bounded(2) == 0)
        placeCaret();
    // Read before the edit, because the plain side needs to know whether the key removed a
    // selection or a single character.
    const bool selected = m_plain.anchor != m_plain.caret;
    // Fourteen equal choices: typing and word deletion take two each, and undo and redo share the
    // last one, Ctrl+Z coming twice as often as Ctrl+Shift+Z.
    switch (m_random.bounded(14)) {
    case 0:
    case 1: {
        const QString typed = randomText(3, false);
        typeText(typed);
        // The first character replaces any selection and the rest are inserted after it, each one
        // joining the same Typing step.
        for (const QChar c : typed)
            m_plain.replaceSelection(QString(c));
        return QStringLiteral("type ") + typed;
    }
    case 2:
        QTest::keyClick(edit(), Qt::Key_Backspace);
        // With a selection, Backspace removes it; at the start of the text it removes nothing.
        if (selected)
            m_plain.replaceSelection({});
        else if (m_plain.caret > 0)
            m_plain.userEdit(m_plain.caret - 1, m_plain.caret, {});
        return QStringLiteral("Backspace");
    case 3:
        QTest::keyClick(edit(), Qt::Key_Delete);
        if (selected)
            m_plain.replaceSelection({});
        else if (m_plain.caret < m_plain.lines.size())
            m_plain.userEdit(m_plain.caret, m_plain.caret + 1, {});
        return QStringLiteral("Delete");
    case 4:
    case 5: {
        const bool backward = m_random.bounded(2) == 0;
        QTest::keyClick(edit(), backward ? Qt::Key_Backspace : Qt::Key_Delete, Qt::ControlModifier);
        if (selected) {
            m_plain.replaceSelection({});
        } else {
            const auto [from, to] = m_plain.wordRange(backward);
            if (from < to)
                m_plain.userEdit(from, to, {});
        }
        return backward ? QStringLiteral("Ctrl+Backspace") : QStringLiteral("Ctrl+Delete");
    }
    case 6:
        QTest::keyClick(edit(), Qt::Key_Return, Qt::ControlModifier);
        // A line break is never a keystroke, so each Ctrl+Enter is undone on its own.
        m_plain.replaceSelection(QStringLiteral("\n"));
        return QStringLiteral("Ctrl+Enter");
    case 7: {
        // Mixed CR LF, LF and CR breaks; the plain side takes the text in single-break form, the
        // form its lines are kept in.
        const QString pasted = randomText(3 * kPiece, true);
        setClipboardText(pasted);
        QTest::keyClick(edit(), Qt::Key_V, Qt::ControlModifier);
        m_plain.replaceSelection(LineBreaks::toSingleBreaks(pasted));
        return QStringLiteral("paste ") + pasted;
    }
    case 8: {
        const QString committed = randomText(4, false);
        // A commit with no preedit replaces the selection as typed text would; one or two
        // characters join a run of keys.
        QInputMethodEvent commit;
        commit.setCommitString(committed);
        QCoreApplication::sendEvent(edit(), &commit);
        m_plain.replaceSelection(committed);
        return QStringLiteral("input method commits ") + committed;
    }
    case 9:
        QTest::mouseClick(ui->clearButton, Qt::LeftButton);
        // The whole text goes and the history with it.
        m_plain.programEdit(0, m_plain.lines.size(), {});
        return QStringLiteral("Clear");
    case 10: {
        // File text in CR LF form, up to six pieces long, replacing everything without undo.
        const QString opened = LineBreaks::toCrLf(randomText(6 * kPiece, true));
        m_window->compositionBox().replaceWhole(opened);
        m_plain.programEdit(0, m_plain.lines.size(), LineBreaks::toSingleBreaks(opened));
        return QStringLiteral("Open ") + opened;
    }
    case 11: {
        const QString line = randomText(kPiece, false);
        ui->textLine->setText(line);
        QTest::mouseClick(ui->insertTextButton, Qt::LeftButton);
        // The text before the insertion, the one the Undo button will bring back.
        m_plain.snapshot = m_plain.lines;
        m_plain.programEdit(m_plain.selectionStart(), m_plain.selectionEnd(), line);
        return QStringLiteral("insert the text line ") + line;
    }
    case 12:
        QTest::mouseClick(ui->undoButton, Qt::LeftButton);
        // When the text already equals the snapshot, the plain history is left as it was.
        if (m_plain.snapshot != m_plain.lines)
            m_plain.programEdit(0, m_plain.lines.size(), m_plain.snapshot);
        return QStringLiteral("the Undo button");
    default:
        if (m_random.bounded(3) == 0) {
            QTest::keyClick(edit(), Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
            m_plain.redo();
            return QStringLiteral("Ctrl+Shift+Z");
        }
        QTest::keyClick(edit(), Qt::Key_Z, Qt::ControlModifier);
        m_plain.undo();
        return QStringLiteral("Ctrl+Z");
    }
}

bool tst_CompositionEdits::agrees(const QString &what, QString *difference)
{
    const CompositionText &text = edit()->composition();
    // "ab\ncd" becomes "ab\r\ncd", so the count must be 6: each break counts as two.
    const QString expected = LineBreaks::toCrLf(m_plain.lines);
    const auto differ = [&](const QString &part, const auto &box, const auto &plain) {
        *difference = QStringLiteral("after %1: %2 %3, plain %4")
                          .arg(what, part, QVariant(box).toString(), QVariant(plain).toString());
        return false;
    };
    if (text.lines() != m_plain.lines)
        return differ(QStringLiteral("text"), text.lines(), m_plain.lines);
    if (m_window->compositionBox().textLength() != expected.size())
        return differ(QStringLiteral("count"), m_window->compositionBox().textLength(),
                      expected.size());
    if (edit()->selectionStart() != m_plain.selectionStart()
        || edit()->selectionEnd() != m_plain.selectionEnd())
        return differ(QStringLiteral("selection end"), edit()->selectionEnd(),
                      QString::number(m_plain.selectionEnd()) + QStringLiteral(" in ")
                          + m_plain.lines);
    // What the box shows is the text with pieces of its own, none too long.
    QString shown;
    for (QTextBlock block = edit()->document()->firstBlock(); block.isValid();
         block = block.next()) {
        // length() includes the block separator: with kPiece 8, a block of 16 characters passes
        // and one of 17 fails.
        if (block.length() - 1 > 2 * kPiece)
            return differ(QStringLiteral("a piece of"), block.length() - 1, 2 * kPiece);
        shown += block.text();
        // The position just after the block's last character, before its separator.
        const int end = block.position() + block.length() - 1;
        // A soft break: the block's end and the next block's start map to one text position, so no
        // character lies between them and no newline is added to shown.
        const bool softAfter
            = block.next().isValid() && edit()->toText(end) == edit()->toText(end + 1);
        const bool softBefore = block.position() > 0
            && edit()->toText(block.position() - 1) == edit()->toText(block.position());
        // A block with no characters beside a soft break would be a piece holding nothing.
        if (block.length() == 1 && (softBefore || softAfter))
            return differ(QStringLiteral("an empty piece at"), block.position(), -1);
        if (softAfter)
            continue;
        if (block.next().isValid())
            shown += u'\n';
    }
    if (shown != m_plain.lines)
        return differ(QStringLiteral("shown"), shown, m_plain.lines);
    // Read before publish(), which the check reads through the clipboard.
    const qsizetype caret = edit()->selectionStart();
    m_window->composition().publish();
    if (clipboardText() != expected)
        return differ(QStringLiteral("published"), clipboardText(), expected);
    // The plain selection collapses to that start, so the next step begins from the box's caret.
    m_plain.anchor = m_plain.caret = caret;
    return true;
}

void tst_CompositionEdits::randomEditsAgreeWithAPlainString()
{
    // Without MORVELA_SEED, a fresh seed for each run of the test; the failure message prints it
    // so it can be replayed.
    const quint32 seed = qEnvironmentVariableIsSet("MORVELA_SEED")
        ? qgetenv("MORVELA_SEED").toUInt()
        : QRandomGenerator::global()->generate();
    m_random.seed(seed);
    edit()->setPieceLength(kPiece);
    constexpr int kRuns = 40;
    constexpr int kSteps = 100;
    // 40 runs of 100 steps, 4000 edits in all.
    for (int run = 0; run < kRuns; ++run) {
        // Each run starts on an empty box, a program edit with no history.
        m_window->compositionBox().replaceWhole({});
        // The Undo button's snapshot stays from run to run, as in the window.
        const QString snapshot = m_plain.snapshot;
        m_plain = PlainComposition();
        m_plain.snapshot = snapshot;
        QStringList done;
        for (int i = 0; i < kSteps; ++i) {
            done.append(step());
            QString difference;
            // At step 20 the message lists steps 9 to 20, twelve in all.
            QVERIFY2(agrees(done.last(), &difference),
                     qPrintable(QStringLiteral("seed %1 (MORVELA_SEED replays it), run %2, "
                                               "step %3: %4\nlast steps: %5")
                                    .arg(seed)
                                    .arg(run)
                                    .arg(i)
                                    .arg(difference,
                                         done.mid(qMax(0, i - 11)).join(QStringLiteral(" | ")))));
        }
    }
}

void tst_CompositionEdits::reportedCases_data()
{
    // The row name describes the case; the reported string picks its branch below.
    QTest::addColumn<QString>("reported");
    QTest::newRow("a selection into the second piece, typed over: the line break stays")
        << "select and type";
    QTest::newRow("Ctrl+Enter at a piece's start, then Backspace: one line again")
        << "break and back";
    QTest::newRow("a piece's text deleted whole, then Backspace after it: a character goes")
        << "empty piece";
    QTest::newRow("Clear after a long line: the count is 0, Ctrl+Z works") << "count";
    QTest::newRow("Ctrl+A, Ctrl+C in the box: CR LF between lines") << "copy";
}

// What users met when the box kept its soft breaks as marks on its blocks, at the box's own
// piece length.
void tst_CompositionEdits::reportedCases()
{
    QFETCH(QString, reported);
    // One line of 5000 letters cycling a to z and with no break in it, so any split inside it is a
    // soft break.
    QString long5000(5000, Qt::Uninitialized);
    for (qsizetype i = 0; i < long5000.size(); ++i)
        long5000[i] = QChar(char16_t(u'a' + i % 26));
    CompositionBox &box = m_window->compositionBox();
    edit()->setFocus();
    // Takes a box position, so callers convert text positions with toBox.
    const auto caretAt = [this](int boxPosition) {
        QTextCursor cursor = edit()->textCursor();
        cursor.setPosition(boxPosition);
        edit()->setTextCursor(cursor);
    };
    QString expected;
    if (reported == "select and type") {
        box.replaceWhole(QStringLiteral("hello\r\n") + long5000);
        // Text position 6 is just after "hello" and its single break; the 2100 Shift+Right presses
        // extend the selection from there into the long line.
        caretAt(edit()->toBox(6));
        for (int i = 0; i < 2100; ++i)
            QTest::keyClick(edit(), Qt::Key_Right, Qt::ShiftModifier);
        QTest::keyClick(edit(), Qt::Key_X);
        // The 2100 selected letters become "x" while the CR LF before them stays.
        expected = QStringLiteral("hello\r\nx") + long5000.mid(2100);
    } else if (reported == "break and back") {
        box.replaceWhole(long5000);
        // The start of the second block, which is the first soft break in the line.
        caretAt(edit()->document()->firstBlock().next().position());
        QTest::keyClick(edit(), Qt::Key_Return, Qt::ControlModifier);
        QTest::keyClick(edit(), Qt::Key_Backspace);
        // Backspace removes the inserted break, so the line is whole again.
        expected = long5000;
    } else if (reported == "empty piece") {
        box.replaceWhole(long5000);
        const QTextBlock second = edit()->document()->firstBlock().next();
        // The text range of the second piece, read before its characters are deleted.
        const qsizetype pieceFrom = edit()->toText(second.position());
        const qsizetype pieceTo = edit()->toText(second.position() + second.length() - 1);
        QTextCursor cursor = edit()->textCursor();
        cursor.setPosition(second.position());
        cursor.setPosition(second.position() + second.length() - 1, QTextCursor::KeepAnchor);
        edit()->setTextCursor(cursor);
        QTest::keyClick(edit(), Qt::Key_Delete);
        caretAt(edit()->document()->lastBlock().position());
        QTest::keyClick(edit(), Qt::Key_Backspace);
        // The piece's letters [pieceFrom, pieceTo) and the one letter just before them are gone,
        // and nothing else.
        expected = long5000.left(pieceFrom - 1) + long5000.mid(pieceTo);
    } else if (reported == "count") {
        box.replaceWhole(long5000);
        QTest::mouseClick(ui->clearButton, Qt::LeftButton);
        // Clear brings the label to zero, and the label then follows the count as the whole text
        // is replaced, a key is typed and undone: 5000, 5001, 5000.
        QCOMPARE(ui->characterCount->text(), QStringLiteral("0文字"));
        box.replaceWhole(long5000);
        QCOMPARE(ui->characterCount->text(), QStringLiteral("5000文字"));
        QTest::keyClick(edit(), Qt::Key_Y);
        QCOMPARE(ui->characterCount->text(), QStringLiteral("5001文字"));
        QTest::keyClick(edit(), Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(ui->characterCount->text(), QStringLiteral("5000文字"));
        expected = long5000;
    } else {
        // Two long lines around a short one, so the copy crosses both soft and hard breaks.
        box.replaceWhole(long5000 + QStringLiteral("\r\ncd\r\n") + long5000);
        QTest::keyClick(edit(), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(edit(), Qt::Key_C, Qt::ControlModifier);
        expected = long5000 + QStringLiteral("\r\ncd\r\n") + long5000;
        // Ctrl+C copies the lines with CR LF between them, and the soft breaks add nothing.
        QVERIFY(clipboardText() == expected);
    }
    // Every case ends with the same checks: the whole text, the copy button's text and the count,
    // all in CR LF form.
    QVERIFY(box.text() == expected);
    QTest::mouseClick(ui->copyButton, Qt::LeftButton);
    QVERIFY(clipboardText() == expected);
    QCOMPARE(box.textLength(), expected.size());
}

QTEST_MAIN(tst_CompositionEdits)
#include "tst_compositionedits.moc"

/*
 * Drives the ways these tests change the main window's composition (button commands, key presses,
 * an input method, paste and drop) up against the composition's capacity, and checks how
 * crLfLength counts line breaks. Each test starts from a freshly shown window with the undo
 * snapshot "kept" and "before" on the clipboard. fillLeaving then fills the composition to a
 * chosen number of units short of the capacity, and insertWith or typeWith makes one change. A
 * command past the capacity must show the too-long message and leave the text, caret, clipboard
 * and snapshot as they were. Typed input past it is dropped with no message.
 */
#include "TestSupport.h"
#include "core/text/LineBreaks.h"
#include "main_window/MainWindow.h"
#include "palette/SymbolPalette.h"
#include "ui_MainWindow.h"
#include "widgets/text_boxes/CappedTextEdit.h"

#include <QApplication>
#include <QClipboard>
#include <QInputMethodEvent>
#include <QMimeData>
#include <QPushButton>
#include <QTest>

using namespace TestSupport;

namespace {

// Measured in the units crLfLength gives: the "a\nb" rows fit in 4 units of room, not 3.
constexpr qsizetype kCapacity = CompositionBox::kCapacity;
// The message that commands must show when a change would pass the capacity.
const QString kTooLong = QStringLiteral("文字列の大きさが ﾒﾓ の制限を越えました.");

} // namespace

// The composition never grows past its capacity, whatever changes it: so that it can
// always be saved, opened again and brought back by Undo.
class tst_Capacity : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void crLfLength_data();
    void crLfLength();
    void insertionsStopAtTheCapacity_data();
    void insertionsStopAtTheCapacity();
    void typingStopsAtTheCapacity_data();
    void typingStopsAtTheCapacity();

private:
    // A composition room units short of the capacity, the caret at its end, and what a
    // refused change must leave as it was.
    void fillLeaving(qsizetype room);
    void insertWith(const QString &command, const QString &piece);
    void typeWith(const QString &way, const QString &text);
    QString composition() const { return m_window->compositionBox().text(); }

    MainWindow *m_window = nullptr;
    Ui::MainWindow *ui = nullptr;
    QString m_before;
};

void tst_Capacity::init()
{
    m_window = showMainWindow();
    ui = &m_window->controls();
    setUndoText(m_window->composition(), QStringLiteral("kept"));
    setClipboardText(QStringLiteral("before"));
}

void tst_Capacity::cleanup()
{
    // The symbol palette is opened as its own top-level window, so it is deleted here and no
    // palette carries over into the next test.
    for (QWidget *window : QApplication::topLevelWidgets()) {
        if (qobject_cast<SymbolPalette *>(window))
            delete window;
    }
    delete m_window;
    m_window = nullptr;
}

void tst_Capacity::fillLeaving(qsizetype room)
{
    // m_before holds exactly kCapacity - room units and is kept for comparison after a refused
    // change.
    m_before = textOfLength(kCapacity - room);
    m_window->compositionBox().replaceWholeIfChanged(m_before);
    // With the caret at the end, an insertion can only grow the text and never replaces part of
    // it.
    ui->compositionBox->moveCursor(QTextCursor::End);
}

void tst_Capacity::crLfLength_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("units");
    QTest::newRow("plain") << "abc" << 3;
    QTest::newRow("CR LF") << "a\r\nb" << 4;
    // A lone CR and a lone LF each count as a CR LF pair: a(1) + break(2) + b(1) + break(2) + c(1)
    // = 7.
    QTest::newRow("lone CR and lone LF") << "a\rb\nc" << 7;
    // LF followed by CR is not a pair, so it makes two breaks of two units each.
    QTest::newRow("LF CR is two breaks") << "\n\r" << 4;
    // The paragraph separator counts as a break, giving 1 + 2 = 3, while the line separator stays
    // a single unit.
    QTest::newRow("paragraph separator") << QStringLiteral("a") + QChar::ParagraphSeparator << 3;
    QTest::newRow("line separator stays a character")
        << QStringLiteral("a") + QChar::LineSeparator << 2;
    // Lengths are counted in UTF-16 units, and this emoji is a surrogate pair.
    QTest::newRow("outside the BMP") << "😀" << 2;
}

void tst_Capacity::crLfLength()
{
    QFETCH(QString, text);
    QFETCH(int, units);
    QCOMPARE(LineBreaks::crLfLength(text), qsizetype(units));
}

void tst_Capacity::insertWith(const QString &command, const QString &piece)
{
    if (command == QLatin1String("insert text")) {
        ui->textLine->setText(piece);
        QTest::mouseClick(ui->insertTextButton, Qt::LeftButton);
    } else if (command == QLatin1String("Enter in the text line")) {
        ui->textLine->setText(piece);
        ui->textLine->setFocus();
        QTest::keyClick(ui->textLine, Qt::Key_Return);
    } else if (command == QLatin1String("kaomoji") || command == QLatin1String("phrase")) {
        const bool kaomoji = command == QLatin1String("kaomoji");
        QComboBox *list = kaomoji ? ui->kaomojiList : ui->phraseList;
        list->addItem(piece);
        list->setCurrentIndex(0);
        QTest::mouseClick(kaomoji ? ui->kaomojiButton : ui->phraseButton, Qt::LeftButton);
    } else {
        // Any other command opens the symbol palette and clicks each button whose text is the
        // piece.
        SymbolPalette *palette = openPalette(m_window);
        QVERIFY(palette);
        for (QPushButton *button : palette->findChildren<QPushButton *>()) {
            if (button->text() == piece)
                QTest::mouseClick(button, Qt::LeftButton);
        }
    }
}

void tst_Capacity::insertionsStopAtTheCapacity_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("piece");
    QTest::addColumn<int>("room");
    QTest::addColumn<bool>("fits");
    const QStringList commands{"insert text", "Enter in the text line", "kaomoji", "phrase"};
    for (const QString &command : commands) {
        const QByteArray name = command.toLatin1();
        // "(^_^)" is 5 units, so a room of 5 fits exactly and a room of 4 is one unit short.
        QTest::addRow("%s, exactly to the capacity", name.constData())
            << command << "(^_^)" << 5 << true;
        QTest::addRow("%s, one past it", name.constData()) << command << "(^_^)" << 4 << false;
    }
    // "a\nb" is 3 characters but 4 units, because the LF counts as CR LF: a room of 4 fits and a
    // room of 3 does not.
    QTest::newRow("insert text, a lone LF counts as CR LF") << "insert text"
                                                            << "a\nb" << 4 << true;
    QTest::newRow("insert text, a lone LF one past") << "insert text"
                                                     << "a\nb" << 3 << false;
    // A palette symbol is one unit, so a room of 1 fits and a room of 0 does not.
    QTest::newRow("symbol, exactly to the capacity") << "symbol"
                                                     << "〔" << 1 << true;
    QTest::newRow("symbol, one past it") << "symbol"
                                         << "〔" << 0 << false;
}

void tst_Capacity::insertionsStopAtTheCapacity()
{
    QFETCH(QString, command);
    QFETCH(QString, piece);
    QFETCH(int, room);
    QFETCH(bool, fits);
    ErrorBoxRecorder box;
    fillLeaving(room);
    // The caret position before the change, kept to show that a refused command leaves it in
    // place.
    const int caret = ui->compositionBox->textCursor().position();

    insertWith(command, piece);

    if (fits) {
        QVERIFY(box.texts.isEmpty());
        QCOMPARE(m_window->compositionBox().textLength(), kCapacity);
        // A command that fits also publishes the whole composition to the clipboard.
        QVERIFY(clipboardText() == composition());
        return;
    }
    QCOMPARE(box.texts, QStringList{kTooLong});
    QVERIFY(composition() == m_before);
    QCOMPARE(ui->compositionBox->textCursor().position(), caret);
    QCOMPARE(clipboardText(), QStringLiteral("before"));
    QCOMPARE(m_window->composition().undoText(), QStringLiteral("kept"));
    // For both text-line commands, the piece stays in the line after a refusal, so it is not lost.
    if (command.contains(QLatin1String("text")))
        QCOMPARE(ui->textLine->text(), piece);
    // Undo still brings the snapshot back.
    QTest::mouseClick(ui->undoButton, Qt::LeftButton);
    QCOMPARE(composition(), QStringLiteral("kept"));
}

void tst_Capacity::typeWith(const QString &way, const QString &text)
{
    QWidget *box = ui->compositionBox;
    box->setFocus();
    // Each way is one event path into the box: a key press carrying the text, an input method
    // commit, Ctrl+Enter for a line break, Ctrl+V from the clipboard, or, for any other value, a
    // drag and drop of the text.
    if (way == QLatin1String("key")) {
        // Key_unknown with text set makes the key event carry just the characters to insert.
        QTest::sendKeyEvent(QTest::Click, box, Qt::Key_unknown, text, Qt::NoModifier);
    } else if (way == QLatin1String("input method")) {
        QInputMethodEvent commit;
        commit.setCommitString(text);
        QApplication::sendEvent(box, &commit);
    } else if (way == QLatin1String("Ctrl+Enter")) {
        QTest::keyClick(box, Qt::Key_Return, Qt::ControlModifier);
    } else if (way == QLatin1String("paste")) {
        setClipboardText(text);
        QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
    } else {
        QMimeData dropped;
        dropped.setText(text);
        QWidget *viewport = ui->compositionBox->viewport();
        // The drop point lies inside the viewport near its bottom-right corner.
        const QPointF at = viewport->rect().bottomRight() - QPoint(2, 2);
        // The enter event goes first and the drop second, in the order a real drag delivers them.
        QDragEnterEvent enter(at.toPoint(), Qt::CopyAction, &dropped, Qt::LeftButton, {});
        QApplication::sendEvent(viewport, &enter);
        QDropEvent drop(at, Qt::CopyAction, &dropped, Qt::LeftButton, {});
        QApplication::sendEvent(viewport, &drop);
    }
}

void tst_Capacity::typingStopsAtTheCapacity_data()
{
    QTest::addColumn<QString>("way");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("room");
    QTest::addColumn<int>("selected");
    QTest::addColumn<bool>("taken");
    // With 1 unit of room a key fits, with none it is refused, but over a one-unit selection the
    // character replaces the selection and the length stays at the capacity.
    QTest::newRow("key, the last unit") << "key"
                                        << "b" << 1 << 0 << true;
    QTest::newRow("key, at the capacity") << "key"
                                          << "b" << 0 << 0 << false;
    QTest::newRow("key over a selection, at the capacity") << "key"
                                                           << "b" << 0 << 1 << true;
    QTest::newRow("input method, the last unit") << "input method"
                                                 << "あ" << 1 << 0 << true;
    QTest::newRow("input method, at the capacity") << "input method"
                                                   << "あ" << 0 << 0 << false;
    // Ctrl+Enter adds a line break worth two units, so a room of 2 takes it and a room of 1 does
    // not.
    QTest::newRow("Ctrl+Enter, the last two units") << "Ctrl+Enter"
                                                    << "" << 2 << 0 << true;
    QTest::newRow("Ctrl+Enter, one unit left") << "Ctrl+Enter"
                                               << "" << 1 << 0 << false;
    QTest::newRow("paste that fits") << "paste"
                                     << "xy" << 2 << 0 << true;
    // A paste that does not fit is refused whole rather than cut down to the room left.
    QTest::newRow("paste one past, refused whole") << "paste"
                                                   << "xy" << 1 << 0 << false;
    // "x\ny" is 4 units with the break counted as CR LF, one past a room of 3.
    QTest::newRow("paste of lines, one past") << "paste"
                                              << "x\ny" << 3 << 0 << false;
    // The last line holds 76 units: 77 positions take the line break before it too.
    QTest::newRow("paste over a selection across a line break")
        << "paste" << QString(78, QLatin1Char('x')) << 0 << 77 << true;
    // The selection frees 76 units plus 2 for the CR LF, 78 in all, so 78 x's fit exactly and 79
    // are one unit past.
    QTest::newRow("paste over a selection across a line break, one past")
        << "paste" << QString(79, QLatin1Char('x')) << 0 << 77 << false;
    QTest::newRow("drop that fits") << "drop"
                                    << "xy" << 2 << 0 << true;
    QTest::newRow("drop one past") << "drop"
                                   << "xy" << 1 << 0 << false;
}

void tst_Capacity::typingStopsAtTheCapacity()
{
    QFETCH(QString, way);
    QFETCH(QString, text);
    QFETCH(int, room);
    QFETCH(int, selected);
    QFETCH(bool, taken);
    ErrorBoxRecorder box;
    fillLeaving(room);
    QTextCursor selection = ui->compositionBox->textCursor();
    // The selection extends leftward from the end, so the anchor stays at the end, and a selected
    // count of 0 leaves a plain caret.
    selection.movePosition(QTextCursor::Left, QTextCursor::KeepAnchor, selected);
    ui->compositionBox->setTextCursor(selection);

    typeWith(way, text);

    // Typing past the capacity drops the input without any message box, unlike the commands.
    QVERIFY(box.texts.isEmpty());
    if (taken) {
        QVERIFY(composition() != m_before);
        QCOMPARE(m_window->compositionBox().textLength(), kCapacity);
    } else {
        QVERIFY(composition() == m_before);
    }
    // Only a paste changes the clipboard, and then to the text the test put there; every other way
    // must leave it as it was.
    QCOMPARE(clipboardText(), way == QLatin1String("paste") ? text : QStringLiteral("before"));
}

QTEST_MAIN(tst_Capacity)
#include "tst_capacity.moc"

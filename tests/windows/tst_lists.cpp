/*
 * Tests the main window's two entry lists: each test writes CP932-encoded list files into a fresh
 * temporary directory that is also the current directory, starts a main window, and checks what
 * the lists hold, which error boxes appear, and what picks, typing and keys do to the composition
 * and the clipboard. init and cleanup bracket every test: the directory, the error-box recorder
 * and a known clipboard text exist before start() builds the window, and cleanup deletes the
 * window before removing them. Run with --count-lists, the same program only builds one window and
 * prints its list counts, so listsBesideExecutableAreNotFound can start it as a child from chosen
 * working directories.
 */
#include "TestSupport.h"
#include "core/meter/TickCounter.h"
#include "core/meter/TypingMeter.h"
#include "core/text/CodePage.h"
#include "main_window/MainWindow.h"
#include "ui_MainWindow.h"
#include "widgets/dialogs/ErrorBox.h"
#include "widgets/events/HandlerGuard.h"
#include "widgets/lists/ListSource.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QListView>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <optional>

using namespace TestSupport;

namespace {

// Run as a child, the test program only starts a main window and reports the lists.
constexpr char kCountListsOption[] = "--count-lists";

// Four entries; the child run in listsBesideExecutableAreNotFound prints this count second.
const QStringList kKaomoji{QStringLiteral("(^_^)"), QStringLiteral("(T_T)"),
                           QStringLiteral("ヽ(´▽｀)/"), QStringLiteral("m(_ _)m")};
// Three entries, printed first by the child; the second holds a "|" and the third markup, both
// checked as kept whole in the tool tip.
const QStringList kPhrases{QStringLiteral("こんにちは"), QStringLiteral("挨拶|greeting"),
                           QStringLiteral("<b>また後でね</b>")};

// QVERIFY and QCOMPARE only return from this helper, so a failed write is recorded while the
// calling test goes on.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), bytes.size());
}

// Key by key, as from the keyboard or, for characters beyond ASCII, an input method.
void typeText(QWidget *field, const QString &text)
{
    // Key_unknown carries the character as event text, so the field inserts it as typed and every
    // character is its own edit of the field.
    for (const QChar c : text)
        QTest::sendKeyEvent(QTest::Click, field, Qt::Key_unknown, QString(c), Qt::NoModifier);
}

// The presenter prints each box text instead of showing a dialog, so the child never waits on a
// box; the output line is the phrase count, then the kaomoji count, such as "3 4".
int countLists()
{
    ErrorBox::setPresenter([](const QString &text) { std::printf("box: %s\n", qPrintable(text)); });
    MainWindow mainWindow;
    mainWindow.start();
    std::printf("%d %d\n", mainWindow.controls().phraseList->count(),
                mainWindow.controls().kaomojiList->count());
    return 0;
}

} // namespace

class tst_Lists : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void startWithoutFiles();
    void startWithBothFiles();
    void nonFilesAreSkipped_data();
    void nonFilesAreSkipped();
    void failingFileIsReportedAndStartUpGoesOn_data();
    void failingFileIsReportedAndStartUpGoesOn();
    void refusedEntryIsReported();
    void clockShowsNoUptimeWhileAStartUpErrorIsOpen();
    void meterStartsOnceBothListsAreLoaded();
    void pickingTheThirdKaomojiInsertsIt();
    void openedListShowsWholeGlyphs();
    void emptyListOpensOneEmptyRow_data();
    void emptyListOpensOneEmptyRow();
    void kaomojiButtonWithEmptyLists();
    void editsInTextFieldRunHandlerOnceEach_data();
    void editsInTextFieldRunHandlerOnceEach();
    void programChangesRunNothing();
    void keyboardInOpenedList_data();
    void keyboardInOpenedList();
    void kaomojiKeyOpensTheListForAPick();
    void typedTextIsNeverPicked_data();
    void typedTextIsNeverPicked();
    void phraseHintFollowsInsertion();
    void listsBesideExecutableAreNotFound();

private:
    // Because init makes this directory current, a file written here is what the window finds
    // under the bare name.
    QString inDirectory(const QString &name) const { return m_dir->filePath(name); }
    void writeBothLists() const;
    void start();
    // Picks with a real click on the row's centre in the opened popup, the way a user does, and
    // waits until the popup has closed.
    void pick(QComboBox *list, int row);
    QString composition() const { return m_window->compositionBox().text(); }

    // Optional so that init can make a new directory for every test and cleanup can remove it once
    // the old current directory is back.
    std::optional<QTemporaryDir> m_dir;
    QString m_previousDirectory;
    // Records the text of every error box raised while the test runs; tests compare its texts with
    // the boxes they expect.
    std::optional<ErrorBoxRecorder> m_box;
    // Owned by the test and deleted in cleanup; ui points into it and is cleared at the same time.
    MainWindow *m_window = nullptr;
    Ui::MainWindow *ui = nullptr;
};

// The directory must be current before start() so the window reads its lists from it; the
// clipboard text "before" lets tests tell whether anything was published.
void tst_Lists::init()
{
    m_dir.emplace();
    m_previousDirectory = QDir::currentPath();
    QVERIFY(QDir::setCurrent(m_dir->path()));
    m_box.emplace();
    setClipboardText(QStringLiteral("before"));
}

// The tick source is reset so that a fixed clock set by one test does not reach the next.
void tst_Lists::cleanup()
{
    delete m_window;
    m_window = nullptr;
    ui = nullptr;
    m_box.reset();
    TickCounter::setSource({});
    QDir::setCurrent(m_previousDirectory);
    m_dir.reset();
}

void tst_Lists::writeBothLists() const
{
    writeFile(inDirectory("kao1.txt"), cp932File(kKaomoji));
    writeFile(inDirectory("morvela1.txt"), cp932File(kPhrases));
}

void tst_Lists::start()
{
    m_window = showMainWindow();
    ui = &m_window->controls();
}

void tst_Lists::pick(QComboBox *list, int row)
{
    list->showPopup();
    QAbstractItemView *view = list->view();
    QVERIFY(QTest::qWaitForWindowExposed(view->window()));
    const QRect item = view->visualRect(list->model()->index(row, 0));
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, item.center());
    QTRY_VERIFY(!view->isVisible());
}

// Missing files leave both lists empty and raise no box.
void tst_Lists::startWithoutFiles()
{
    start();
    QCOMPARE(ui->kaomojiList->count(), 0);
    QCOMPARE(ui->phraseList->count(), 0);
    QVERIFY(m_box->texts.isEmpty());
}

// Writes both files, then checks that every entry loads in file order and that loading neither
// selects nor inserts anything.
void tst_Lists::startWithBothFiles()
{
    writeBothLists();
    start();
    QCOMPARE(entriesOf(ui->kaomojiList), kKaomoji);
    QCOMPARE(entriesOf(ui->phraseList), kPhrases);
    QVERIFY(m_box->texts.isEmpty());
    // Nothing selected, nothing shown, nothing inserted or published.
    for (QComboBox *list : {ui->kaomojiList, ui->phraseList}) {
        QCOMPARE(list->currentIndex(), -1);
        QCOMPARE(list->currentText(), QString());
        // Every row of the popup view is expected to have the same height.
        QVERIFY(qobject_cast<QListView *>(list->view())->uniformItemSizes());
    }
    QCOMPARE(composition(), QString());
    QCOMPARE(clipboardText(), QStringLiteral("before"));
    QCOMPARE(ui->phraseList->toolTip(), QString());
}

void tst_Lists::nonFilesAreSkipped_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("directory") << "directory";
    QTest::newRow("FIFO") << "fifo";
    QTest::newRow("link to /dev/zero") << "zero";
}

void tst_Lists::nonFilesAreSkipped()
{
    QFETCH(QString, kind);
    // Encoded to local 8-bit bytes because the POSIX calls below take a C string.
    const QByteArray path = QFile::encodeName(inDirectory("kao1.txt"));
    if (kind == "directory")
        QCOMPARE(::mkdir(path.constData(), 0755), 0);
    else if (kind == "fifo")
        QCOMPARE(::mkfifo(path.constData(), 0644), 0);
    else
        QCOMPARE(::symlink("/dev/zero", path.constData()), 0);
    writeFile(inDirectory("morvela1.txt"), cp932File(kPhrases));

    // A FIFO without a writer would block an open for ever, /dev/zero a read.
    start();
    // The non-file in place of the kaomoji file is skipped silently, while the phrase file beside
    // it still loads.
    QCOMPARE(ui->kaomojiList->count(), 0);
    QCOMPARE(entriesOf(ui->phraseList), kPhrases);
    QVERIFY(m_box->texts.isEmpty());
}

void tst_Lists::failingFileIsReportedAndStartUpGoesOn_data()
{
    QTest::addColumn<QString>("failing");
    QTest::newRow("phrase file") << "morvela1.txt";
    QTest::newRow("kaomoji file") << "kao1.txt";
}

void tst_Lists::failingFileIsReportedAndStartUpGoesOn()
{
    QFETCH(QString, failing);
    // A fixed clock of 7000 ms, so the clean window and the failing one read the same time.
    TickCounter::setSource([] { return qint64(7'000); });
    // What the meter holds after a start-up without trouble.
    TypingMeter cleanStart;
    {
        // The window lives only in this block; its meter is copied out as the reference for a
        // start-up without errors.
        MainWindow clean;
        clean.start();
        cleanStart = clean.meterDisplay().meter();
    }

    writeBothLists();
    QFile::remove(inDirectory(failing));
    // Reading a process's memory at address 0 fails with EIO.
    QVERIFY(QFile::link("/proc/self/mem", inDirectory(failing)));
    start();

    // Exactly one box, with this text, for the file that cannot be read.
    QCOMPARE(m_box->texts, QStringList{QStringLiteral("I/O ｴﾗｰ (30)")});
    const bool phrasesFail = failing == "morvela1.txt";
    // The other list loads in full: when the phrase file fails the kaomoji list has all four
    // entries, and the other way round.
    QCOMPARE(entriesOf(ui->phraseList), phrasesFail ? QStringList() : kPhrases);
    QCOMPARE(entriesOf(ui->kaomojiList), phrasesFail ? kKaomoji : QStringList());
    // The failure neither moves the meter's start nor adds samples compared with the clean start.
    QCOMPARE(m_window->meterDisplay().meter().startSeconds(), cleanStart.startSeconds());
    QCOMPARE(m_window->meterDisplay().meter().sampleCount(), cleanStart.sampleCount());
    QCOMPARE(m_window->meterDisplay().meter().sampleTotal(), cleanStart.sampleTotal());
}

void tst_Lists::clockShowsNoUptimeWhileAStartUpErrorIsOpen()
{
    // Two hours since the system started.
    TickCounter::setSource([] { return qint64(7'200'000); });
    writeBothLists();
    QFile::remove(inDirectory("morvela1.txt"));
    QVERIFY(QFile::link("/proc/self/mem", inDirectory("morvela1.txt")));
    // Filled by the presenter with the clock text of each main window while the box is open.
    QStringList clockMeanwhile;
    // The user reads the box for longer than a tick while the event loop runs.
    ErrorBox::setPresenter([&](const QString &) {
        // qWait runs the event loop for 1300 ms, so a running clock would have updated its label
        // by then.
        QTest::qWait(1'300);
        for (QWidget *window : QApplication::topLevelWidgets()) {
            if (auto *mainWindow = qobject_cast<MainWindow *>(window))
                clockMeanwhile.append(mainWindow->controls().clockLabel->text());
        }
    });
    start();
    // One window, and its clock reads zero rather than the two hours of uptime.
    QCOMPARE(clockMeanwhile, QStringList{QStringLiteral("00:00:00")});
}

void tst_Lists::meterStartsOnceBothListsAreLoaded()
{
    writeBothLists();
    // The counter tells whether the main window being made holds both lists yet.
    TickCounter::setSource([] {
        for (QWidget *window : QApplication::topLevelWidgets()) {
            auto *mainWindow = qobject_cast<MainWindow *>(window);
            if (mainWindow && mainWindow->controls().phraseList->count() > 0
                && mainWindow->controls().kaomojiList->count() > 0)
                return qint64(9'000'000);
        }
        return qint64(1'000);
    });
    start();
    // 9'000'000 ms gives 9000 s, so the meter read the counter after both lists were filled; a
    // read any earlier would give 1.
    QCOMPARE(m_window->meterDisplay().meter().startSeconds(), qint64(9'000));
}

void tst_Lists::refusedEntryIsReported()
{
    // Four one-letter lines with CRLF endings.
    writeFile(inDirectory("kao1.txt"), "a\r\nb\r\nc\r\nd\r\n");
    QComboBox list;
    list.setEditable(true);
    // Room for two entries, so inserting "c" and "d" is refused.
    list.setMaxCount(2);
    ListSource source(&list, QStringLiteral("kao1.txt"), nullptr);
    // The load runs under runGuarded.
    runGuarded([&] { source.load(); });

    // One box only, though two lines are refused.
    QCOMPARE(m_box->texts, QStringList{QStringLiteral("行を挿入できません.")});
    // The two entries that fit are kept.
    QCOMPARE(entriesOf(&list), (QStringList{"a", "b"}));
}

void tst_Lists::pickingTheThirdKaomojiInsertsIt()
{
    writeBothLists();
    start();
    // Composition "ab" with the caret after "a" and nothing selected.
    setComposition(m_window, QStringLiteral("ab"), 1, 0);
    QStringList shownWhenInserted;
    // Records the kaomoji list's shown text at the moment the composition changes, to prove the
    // pick is shown before it is inserted.
    connect(ui->compositionBox, &QPlainTextEdit::textChanged, this,
            [&] { shownWhenInserted.append(ui->kaomojiList->currentText()); });
    QSignalSpy published(QGuiApplication::clipboard(), &QClipboard::dataChanged);

    // Row 2 is "ヽ(´▽｀)/".
    pick(ui->kaomojiList, 2);

    const QString expected = "a" + kKaomoji.at(2) + "b";
    QCOMPARE(composition(), expected);
    QCOMPARE(clipboardText(), expected);
    QCOMPARE(published.count(), 1);
    QCOMPARE(shownWhenInserted, QStringList{kKaomoji.at(2)});
    // The caret lands right after the inserted entry: 1 for "a" plus the entry's length.
    QCOMPARE(ui->compositionBox->textCursor().position(), 1 + kKaomoji.at(2).size());

    // The button inserts the selected entry again.
    QTest::mouseClick(ui->kaomojiButton, Qt::LeftButton);
    // The button inserts the same entry at the new caret, so it appears twice between "a" and "b".
    QCOMPARE(clipboardText(), "a" + kKaomoji.at(2) + kKaomoji.at(2) + "b");
}

void tst_Lists::openedListShowsWholeGlyphs()
{
    // Faces whose glyphs reach above the font's ascent and below its descent, after an
    // empty entry, whose row sizes all the rows.
    const QStringList faces{QString(), QStringLiteral("（￣▽￣）"), QStringLiteral("ヽ(´▽｀)ノ"),
                            QStringLiteral("＼(^o^)／"), QStringLiteral("(´・ω・｀)")};
    writeFile(inDirectory("kao1.txt"), cp932File(faces));
    start();
    QComboBox *list = ui->kaomojiList;
    list->showPopup();
    QAbstractItemView *view = list->view();
    QVERIFY(QTest::qWaitForWindowExposed(view->window()));
    // Row 0 is the empty entry that sizes the rows and has no ink to check.
    for (int row = 1; row < faces.size(); ++row) {
        const QRect place = view->visualRect(list->model()->index(row, 0));
        const QImage shown = view->viewport()->grab(place).toImage();
        // The ink of the row, from the row's baseline, as when drawn with nothing to cut it.
        const QPair<int, int> whole = inkRowsOf(faces.at(row), view->font());
        const QPair<int, int> ink = inkRows(shown);
        // Ink that touches the first or last pixel row of the row's image would mean the glyphs
        // were cut off there.
        QVERIFY2(ink.first > 0 && ink.second < shown.height() - 1, qPrintable(faces.at(row)));
        // The ink's height equals the height measured when the text is drawn uncut.
        QCOMPARE(ink.second - ink.first, whole.second - whole.first);
    }
}

void tst_Lists::emptyListOpensOneEmptyRow_data()
{
    QTest::addColumn<QString>("opening");
    QTest::addColumn<QList<int>>("keys");
    QTest::addColumn<bool>("emptyFile");
    QTest::newRow("arrow clicked, Escape") << "click" << QList<int>{Qt::Key_Escape} << false;
    QTest::newRow("F4, Down and Enter")
        << "F4" << QList<int>{Qt::Key_Down, Qt::Key_Return, Qt::Key_Escape} << false;
    QTest::newRow("Alt+Down, Enter")
        << "Alt+Down" << QList<int>{Qt::Key_Return, Qt::Key_Escape} << false;
    QTest::newRow("read from an empty file") << "F4" << QList<int>{Qt::Key_Escape} << true;
}

void tst_Lists::emptyListOpensOneEmptyRow()
{
    QFETCH(QString, opening);
    QFETCH(QList<int>, keys);
    QFETCH(bool, emptyFile);
    // One kaomoji, no phrases: the kaomoji list opens as high as one row is.
    writeFile(inDirectory("kao1.txt"), cp932File({kKaomoji.at(0)}));
    // Without this the phrase file does not exist; with it the file exists and has no bytes, and
    // both must give the same empty list.
    if (emptyFile)
        writeFile(inDirectory("morvela1.txt"), QByteArray());
    start();
    ui->kaomojiList->showPopup();
    QWidget *oneRow = ui->kaomojiList->view()->window();
    QVERIFY(QTest::qWaitForWindowExposed(oneRow));
    const int oneRowHeight = oneRow->height();
    ui->kaomojiList->hidePopup();
    QTRY_VERIFY(!oneRow->isVisible());

    QComboBox *list = ui->phraseList;
    list->setFocus();
    // Typed before the composition and the spy are set up, so whatever this typing runs is neither
    // checked nor counted.
    typeText(list->lineEdit(), QStringLiteral("typed"));
    setComposition(m_window, QStringLiteral("ab"), 1, 0);
    QSignalSpy published(QGuiApplication::clipboard(), &QClipboard::dataChanged);
    // Six pixels inside the right edge, at mid height, lands on the combo box's arrow.
    if (opening == QLatin1String("click"))
        QTest::mouseClick(list, Qt::LeftButton, {}, QPoint(list->width() - 6, list->height() / 2));
    else if (opening == QLatin1String("F4"))
        QTest::keyClick(list->lineEdit(), Qt::Key_F4);
    else
        QTest::keyClick(list->lineEdit(), Qt::Key_Down, Qt::AltModifier);

    QAbstractItemView *view = list->view();
    QWidget *popup = view->window();
    QVERIFY(QTest::qWaitForWindowExposed(popup));
    // The empty list opens as high as one row.
    QCOMPARE(popup->height(), oneRowHeight);
    QVERIFY(!view->currentIndex().isValid());
    // The field keeps what was typed while the list is open.
    QCOMPARE(list->lineEdit()->text(), QStringLiteral("typed"));
    // Enter on the empty row must not pick anything or change the field.
    for (const int key : keys)
        QTest::keyClick(view, Qt::Key(key));
    QTRY_VERIFY(!popup->isVisible());

    QCOMPARE(list->count(), 0);
    QCOMPARE(list->currentIndex(), -1);
    QCOMPARE(list->lineEdit()->text(), QStringLiteral("typed"));
    QCOMPARE(published.count(), 0);
    QCOMPARE(composition(), QStringLiteral("ab"));
}

void tst_Lists::kaomojiButtonWithEmptyLists()
{
    start();
    // "abc" with "b" selected.
    setComposition(m_window, QStringLiteral("abc"), 1, 1);
    QTest::mouseClick(ui->kaomojiButton, Qt::LeftButton);
    // With both lists empty the button inserts nothing in place of "b", yet the result is still
    // published and the caret stays at 1.
    QCOMPARE(composition(), QStringLiteral("ac"));
    QCOMPARE(clipboardText(), QStringLiteral("ac"));
    QCOMPARE(ui->compositionBox->textCursor().position(), 1);
}

void tst_Lists::editsInTextFieldRunHandlerOnceEach_data()
{
    QTest::addColumn<bool>("phrases");
    QTest::addColumn<int>("selected");
    QTest::addColumn<QString>("expected");
    // The first edit replaces the selected "y" and each later edit inserts again at the caret,
    // giving three copies of the entry.
    QTest::newRow("kaomoji selected") << false << 1 << "x" + kKaomoji.at(1).repeated(3) + "z";
    // With no entry selected, the first edit replaces "y" with nothing and the later ones add
    // nothing.
    QTest::newRow("kaomoji none selected") << false << -1 << "xz";
    QTest::newRow("phrase selected") << true << 0 << "x" + kPhrases.at(0).repeated(3) + "z";
    QTest::newRow("phrase none selected") << true << -1 << "xz";
}

void tst_Lists::editsInTextFieldRunHandlerOnceEach()
{
    QFETCH(bool, phrases);
    QFETCH(int, selected);
    QFETCH(QString, expected);
    writeBothLists();
    start();
    QComboBox *list = phrases ? ui->phraseList : ui->kaomojiList;
    list->setCurrentIndex(selected);
    // "y" is selected in the composition: the first run replaces it.
    setComposition(m_window, QStringLiteral("xyz"), 1, 1);
    QSignalSpy published(QGuiApplication::clipboard(), &QClipboard::dataChanged);

    list->setFocus();
    // "q", "w" and Backspace are three edits of the field, hence three publications.
    QTest::keyClicks(list->lineEdit(), QStringLiteral("qw"));
    QTest::keyClick(list->lineEdit(), Qt::Key_Backspace);

    QCOMPARE(published.count(), 3);
    QCOMPARE(composition(), expected);
    QCOMPARE(clipboardText(), expected);
    // Typing in the field leaves the list's selection as it was.
    QCOMPARE(list->currentIndex(), selected);
}

void tst_Lists::programChangesRunNothing()
{
    writeBothLists();
    start();
    QSignalSpy published(QGuiApplication::clipboard(), &QClipboard::dataChanged);
    // Selecting, setting the field's text and clearing the selection from code must publish
    // nothing and set no tool tip.
    for (QComboBox *list : {ui->kaomojiList, ui->phraseList}) {
        list->setCurrentIndex(2);
        list->setEditText(QStringLiteral("typed by the program"));
        list->setCurrentIndex(-1);
    }
    QCOMPARE(published.count(), 0);
    QCOMPARE(composition(), QString());
    QCOMPARE(ui->phraseList->toolTip(), QString());
}

void tst_Lists::keyboardInOpenedList_data()
{
    // Before the list is opened with F4: "typed" types an entry's text into the field with
    // no entry selected, a number selects that entry. Then the keys in the opened list.
    QTest::addColumn<bool>("phrases");
    QTest::addColumn<QString>("before");
    QTest::addColumn<QList<int>>("keys");
    QTest::addColumn<int>("picked");
    const QList<int> downEnter{Qt::Key_Down, Qt::Key_Return};
    for (const bool phrases : {false, true}) {
        const char *list = phrases ? "phrases" : "kaomoji";
        QTest::addRow("%s at start: Down, Enter picks the first", list)
            << phrases << "" << downEnter << 0;
        QTest::addRow("%s at start: Enter picks nothing", list)
            << phrases << "" << QList<int>{Qt::Key_Return} << -1;
        QTest::addRow("%s after a typed edit: Down, Enter picks the first", list)
            << phrases << "typed" << downEnter << 0;
        QTest::addRow("%s first selected: Down, Enter picks the second", list)
            << phrases << "0" << downEnter << 1;
        QTest::addRow("%s second selected: Enter picks it again", list)
            << phrases << "1" << QList<int>{Qt::Key_Return} << 1;
    }
}

void tst_Lists::keyboardInOpenedList()
{
    QFETCH(bool, phrases);
    QFETCH(QString, before);
    QFETCH(QList<int>, keys);
    QFETCH(int, picked);
    writeBothLists();
    start();
    QComboBox *list = phrases ? ui->phraseList : ui->kaomojiList;
    const QStringList &entries = phrases ? kPhrases : kKaomoji;
    bool selects = false;
    // Only "0" and "1" parse as numbers; "" and "typed" leave selects false.
    const int selected = before.toInt(&selects);
    if (selects)
        list->setCurrentIndex(selected);
    list->setFocus();
    // Typing the first entry's text does not select it, so Down still starts from the first row.
    if (before == QLatin1String("typed"))
        typeText(list->lineEdit(), entries.at(0));
    setComposition(m_window, QStringLiteral("ab"), 1, 0);
    QSignalSpy published(QGuiApplication::clipboard(), &QClipboard::dataChanged);

    QTest::keyClick(list->lineEdit(), Qt::Key_F4);
    QAbstractItemView *view = list->view();
    QVERIFY(QTest::qWaitForWindowExposed(view->window()));
    // The row of the selected entry is highlighted, and no row when none is selected.
    QCOMPARE(view->currentIndex().row(), selects ? selected : -1);
    QCOMPARE(view->selectionModel()->selectedIndexes().size(), selects ? 1 : 0);
    for (const int key : keys)
        QTest::keyClick(view, Qt::Key(key));

    QCOMPARE(list->currentIndex(), picked);
    const bool picks = picked >= 0;
    QCOMPARE(published.count(), picks ? 1 : 0);
    // A pick inserts at the caret after "a"; otherwise "ab" stays as it is.
    QCOMPARE(composition(), picks ? "a" + entries.at(picked) + "b" : QStringLiteral("ab"));
}

// The kaomoji list is no tab stop; its key reaches it from wherever the focus is.
void tst_Lists::kaomojiKeyOpensTheListForAPick()
{
    writeBothLists();
    start();
    setComposition(m_window, QStringLiteral("ab"), 1, 0);
    QCOMPARE(QApplication::focusWidget(), ui->compositionBox);

    // Sent to the composition box, which has the focus, not to the list.
    QTest::keyClick(ui->compositionBox, ListCommands::kOpenKaomojiListKey.key());
    QAbstractItemView *view = ui->kaomojiList->view();
    QVERIFY(QTest::qWaitForWindowExposed(view->window()));
    QCOMPARE(QApplication::focusWidget(), view);
    // From no selection, the first Down moves to row 0 and the second to row 1, so Enter picks
    // kaomoji 1.
    for (const Qt::Key key : {Qt::Key_Down, Qt::Key_Down, Qt::Key_Return})
        QTest::keyClick(view, key);

    // The focus comes back to the list after the pick.
    QVERIFY(ui->kaomojiList->hasFocus());
    QCOMPARE(composition(), "a" + kKaomoji.at(1) + "b");
    QCOMPARE(clipboardText(), composition());
}

void tst_Lists::typedTextIsNeverPicked_data()
{
    QTest::addColumn<bool>("phrases");
    QTest::addColumn<QString>("ending");
    for (const bool phrases : {false, true}) {
        const char *list = phrases ? "phrases" : "kaomoji";
        QTest::addRow("%s, Enter", list) << phrases << "enter";
        QTest::addRow("%s, keypad Enter", list) << phrases << "keypad enter";
        QTest::addRow("%s, the field is left", list) << phrases << "leave";
    }
}

void tst_Lists::typedTextIsNeverPicked()
{
    QFETCH(bool, phrases);
    QFETCH(QString, ending);
    writeBothLists();
    start();
    QComboBox *list = phrases ? ui->phraseList : ui->kaomojiList;
    // The exact text of an entry.
    const QString typed = phrases ? kPhrases.at(2) : kKaomoji.at(1);
    // Caret at the end of "abc".
    setComposition(m_window, QStringLiteral("abc"), 3, 0);
    list->setFocus();
    QSignalSpy published(QGuiApplication::clipboard(), &QClipboard::dataChanged);

    typeText(list->lineEdit(), typed);
    // With no entry selected each typed character still runs the handler, inserting nothing at the
    // caret but publishing; the count after typing is the baseline the ending must not add to.
    const qsizetype edits = published.count();
    if (ending == QLatin1String("enter"))
        QTest::keyClick(list->lineEdit(), Qt::Key_Return);
    else if (ending == QLatin1String("keypad enter"))
        QTest::keyClick(list->lineEdit(), Qt::Key_Enter, Qt::KeypadModifier);
    else
        QTest::mouseClick(ui->compositionBox->viewport(), Qt::LeftButton);

    // The typed text matches an entry exactly, yet no entry becomes selected.
    QCOMPARE(list->currentIndex(), -1);
    QCOMPARE(list->lineEdit()->text(), typed);
    QCOMPARE(composition(), QStringLiteral("abc"));
    QCOMPARE(published.count(), edits);
}

void tst_Lists::phraseHintFollowsInsertion()
{
    writeBothLists();
    start();
    // Picked into an empty composition, the entry becomes its whole text.
    pick(ui->phraseList, 1);
    QCOMPARE(composition(), kPhrases.at(1));
    // The whole text: the tool tip shows the part before "|".
    QCOMPARE(ui->phraseList->toolTip(), kPhrases.at(1));

    // The caret sits after the first phrase, so the composition becomes the first phrase followed
    // by the second.
    pick(ui->phraseList, 2);
    QCOMPARE(ui->phraseList->toolTip(), kPhrases.at(2));

    ui->phraseList->setCurrentIndex(-1);
    // With no phrase selected, the button clears the tool tip and adds nothing.
    QTest::mouseClick(ui->phraseButton, Qt::LeftButton);
    QCOMPARE(ui->phraseList->toolTip(), QString());
    QCOMPARE(composition(), kPhrases.at(1) + kPhrases.at(2));
}

void tst_Lists::listsBesideExecutableAreNotFound()
{
    QTemporaryDir programDirectory;
    const QString program = programDirectory.filePath("tst_lists");
    // A copy of this very program, in a directory that also holds both list files.
    QVERIFY(QFile::copy(QCoreApplication::applicationFilePath(), program));
    writeFile(programDirectory.filePath("kao1.txt"), cp932File(kKaomoji));
    writeFile(programDirectory.filePath("morvela1.txt"), cp932File(kPhrases));

    const auto countsIn = [&](const QString &directory) {
        QProcess child;
        child.setWorkingDirectory(directory);
        // Starts the copy in child mode, which prints the counts of the window it builds.
        child.start(program, {QString::fromLatin1(kCountListsOption)});
        if (!child.waitForFinished(60'000))
            return QByteArray("child did not finish");
        return child.readAllStandardOutput().trimmed();
    };
    // Started from the temporary current directory, which has no lists.
    QCOMPARE(countsIn(m_dir->path()), QByteArray("0 0"));
    // The same files do count in the current directory.
    QCOMPARE(countsIn(programDirectory.path()), QByteArray("3 4"));
}

int main(int argc, char *argv[])
{
    // Created before the mode is chosen because both the child and the tests build widgets.
    QApplication application(argc, argv);
    // Child mode only when this option is the sole argument; every other command line goes to
    // QTest.
    if (argc == 2 && qstrcmp(argv[1], kCountListsOption) == 0)
        return countLists();
    tst_Lists test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_lists.moc"

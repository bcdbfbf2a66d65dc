/*
 * Tests the symbol palette that the main window opens: its fixed layout, its button grid checked
 * against SymbolTable, how a click or a keyboard press inserts a symbol into the composition box
 * and copies the whole composition to the clipboard, single-level undo, focus returning to the
 * main window, the stays-on-top hint given up and restored as the application's state changes, and
 * shutdown with a palette open. Before each test, init shows a fresh main window and sets the
 * clipboard to "before". After each test, cleanup deletes every palette and then the window. The
 * clickSymbol helper brings a button's page to the front, activates the palette and clicks that
 * button.
 */
#include "TestSupport.h"
#include "desktop/Fonts.h"
#include "desktop/windows/TopLevelWindows.h"
#include "main_window/MainWindow.h"
#include "palette/SymbolPalette.h"
#include "palette/SymbolTable.h"
#include "ui_MainWindow.h"
#include "ui_SymbolPalette.h"

#include <QApplication>
#include <QPushButton>
#include <QSignalSpy>
#include <QTabBar>
#include <QTest>
#include <QTimer>
#include <QWindow>

using namespace TestSupport;

class tst_Palette : public QObject
{
    Q_OBJECT

private slots:
    // Runs before each test. The clipboard is set to "before" so that
    // paletteOnItsOwnOnlyTellsTheSymbol can show that a palette without a main window leaves it
    // untouched.
    void init();
    // Deletes the palettes first, so a palette left over from one test is not picked up by the
    // next test's scan of the top-level widgets.
    void cleanup();

    void windowAndButtonGrid();
    void firstPageInFrontWithFocusOnTabs();
    void everyPaletteOpensAtTheSamePlace();
    void paletteKeyInsertsASymbolByKeyboard();
    void everyButtonInsertsItsCaption();
    void paletteOnItsOwnOnlyTellsTheSymbol();
    void clickInsertsAndPublishes_data();
    void clickInsertsAndPublishes();
    void severalClicksUndoTheLastOnly();
    void clickHandsFocusBack_data();
    void clickHandsFocusBack();
    void twoPalettesShareTheComposition();
    void palettesYieldOnlyAboveMainWindow_data();
    void palettesYieldOnlyAboveMainWindow();
    void placeStaysGivenUpWhenProgramLosesActivationAgain();
    void closingMainWindowEndsProgramWithPaletteOpen();

private:
    // Looks at every button in the palette, and the last one whose caption matches is used. If no
    // button matches, the test fails with the caption as its message.
    void clickSymbol(SymbolPalette *palette, const QString &caption);
    void activate(QWidget *window);
    QString composition() const { return m_window->compositionBox().text(); }

    // Owned by the test: it is made in init and deleted in cleanup.
    MainWindow *m_window = nullptr;
    // Points into m_window's controls, so it is valid only while m_window lives.
    Ui::MainWindow *ui = nullptr;
};

namespace {

// Returns only the page's own buttons, in child order. The grid test pairs this order with the
// table's rows read left to right.
QList<QPushButton *> buttonsOf(QWidget *sheet)
{
    return sheet->findChildren<QPushButton *>(Qt::FindDirectChildrenOnly);
}

// The hint must be set both in the widget's flags and on its native window, so a change made on
// only one side fails the check. The window must already be shown, so that windowHandle() exists.
bool staysOnTop(QWidget *window)
{
    return window->windowFlags().testFlag(Qt::WindowStaysOnTopHint)
        && window->windowHandle()->flags().testFlag(Qt::WindowStaysOnTopHint);
}

// The offscreen platform has no other program to switch to, so the state change is
// announced as the platform announces it.
void announce(Qt::ApplicationState state)
{
    // Emits the signal straight on the application object, so every receiver runs just as it would
    // for a real state change.
    emit qApp->applicationStateChanged(state);
}

} // namespace

void tst_Palette::init()
{
    m_window = showMainWindow();
    ui = &m_window->controls();
    setClipboardText(QStringLiteral("before"));
}

void tst_Palette::cleanup()
{
    // topLevelWidgets() returns a copy of the list, so deleting palettes inside the loop does not
    // disturb the iteration.
    for (QWidget *window : QApplication::topLevelWidgets()) {
        if (qobject_cast<SymbolPalette *>(window))
            delete window;
    }
    delete m_window;
    m_window = nullptr;
}

void tst_Palette::activate(QWidget *window)
{
    window->activateWindow();
    // Activation reaches the window through the platform and is not immediate, so this polls until
    // the window is active.
    QTRY_VERIFY(window->isActiveWindow());
}

// As a user does it: the click makes the palette active first.
void tst_Palette::clickSymbol(SymbolPalette *palette, const QString &caption)
{
    QPushButton *button = nullptr;
    for (QPushButton *candidate : palette->findChildren<QPushButton *>()) {
        if (candidate->text() == caption)
            button = candidate;
    }
    QVERIFY2(button, qPrintable(caption));
    QTabWidget *pages = palette->controls().symbolPages;
    // Brings the button's page to the front so that the button is shown when it is clicked.
    pages->setCurrentWidget(button->parentWidget());
    // The palette is activated before the click, as a user's click would do, so the tests see
    // focus and activation move the way they do in use.
    activate(palette);
    QTest::mouseClick(button, Qt::LeftButton);
}

void tst_Palette::windowAndButtonGrid()
{
    SymbolPalette *palette = openPalette(m_window);
    QVERIFY(palette);
    QCOMPARE(palette->windowTitle(), QStringLiteral("特殊記号・マーク挿入"));
    // The size, minimum size and maximum size are all 327×263, so the palette cannot be resized.
    QCOMPARE(palette->size(), QSize(327, 263));
    QCOMPARE(palette->minimumSize(), QSize(327, 263));
    QCOMPARE(palette->maximumSize(), QSize(327, 263));
    // This position is fixed and does not depend on the main window.
    // everyPaletteOpensAtTheSamePlace relies on the same point.
    QCOMPARE(palette->frameGeometry().topLeft(), QPoint(183, 202));
    const Qt::WindowFlags flags = palette->windowFlags();
    QVERIFY(flags.testFlag(Qt::WindowStaysOnTopHint));
    QVERIFY(flags.testFlag(Qt::WindowCloseButtonHint));
    QVERIFY(!flags.testFlag(Qt::WindowMinimizeButtonHint));
    QVERIFY(!flags.testFlag(Qt::WindowMaximizeButtonHint));
    QCOMPARE(palette->font().pixelSize(), 12);
    QCOMPARE(palette->font().families(), Fonts::font(Fonts::Family::MsPGothic, 12).families());
    QCOMPARE(palette->backgroundRole(), QPalette::Button);
    QVERIFY(palette->autoFillBackground());

    auto *pages = palette->findChild<QTabWidget *>(QStringLiteral("symbolPages"));
    QVERIFY(pages);
    QCOMPARE(pages->geometry(), QRect(0, 8, 321, 249));
    QCOMPARE(pages->tabPosition(), QTabWidget::North);
    QCOMPARE(pages->count(), 3);

    int total = 0;
    // Compares each of the three pages with its SymbolTable entry: the page's name, its tab
    // caption, then each button in row order.
    for (int p = 0; p < 3; ++p) {
        const SymbolTable::Page &page = SymbolTable::pages().at(p);
        QWidget *sheet = pages->widget(p);
        QCOMPARE(sheet->objectName(), QStringLiteral("symbolPage%1").arg(p + 1));
        QCOMPARE(pages->tabText(p), page.tabCaption);
        pages->setCurrentIndex(p);
        const QList<QPushButton *> buttons = buttonsOf(sheet);
        qsizetype i = 0;
        for (int r = 0; r < page.rows.size(); ++r) {
            for (int c = 0; c < page.rows[r].size(); ++c, ++i) {
                QVERIFY(i < buttons.size());
                QPushButton *button = buttons[i];
                QCOMPARE(button->text(), page.rows[r][c]);
                // Columns are 24 pixels apart and rows are 32 apart, starting at (8, 16). For
                // example, row 1, column 2 gives a 22×22 button at x = 8 + 48 = 56, y = 16 + 32 =
                // 48.
                QCOMPARE(button->geometry(), QRect(8 + 24 * c, 16 + 32 * r, 22, 22));
                QVERIFY(sheet->rect().contains(button->geometry()));
                QCOMPARE(button->font().pixelSize(), 15);
                QCOMPARE(button->font().families(), palette->font().families());
                QVERIFY(button->focusPolicy() & Qt::TabFocus);
            }
        }
        // Checks that the sheet holds no buttons beyond those in the table.
        QCOMPARE(buttons.size(), i);
        total += int(i);
    }
    // This total of 173 is the same count that everyButtonInsertsItsCaption expects from clicking
    // every button.
    QCOMPARE(total, 173);
}

void tst_Palette::firstPageInFrontWithFocusOnTabs()
{
    SymbolPalette *first = openPalette(m_window);
    QVERIFY(first);
    QTabWidget *pages = first->controls().symbolPages;
    QCOMPARE(pages->currentIndex(), 0);
    QTRY_VERIFY(first->isActiveWindow());
    // A newly opened palette puts the focus on its page tabs, not on a button.
    QCOMPARE(QApplication::focusWidget(), pages->tabBar());
    // The page tabs come before the buttons.
    QTest::keyClick(pages->tabBar(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), buttonsOf(pages->widget(0)).first());

    // Leaves the first palette showing its third page. The second palette still opens on page 0,
    // and the first keeps page 2, so each palette has its own current page.
    pages->setCurrentIndex(2);
    SymbolPalette *second = openPalette(m_window);
    QVERIFY(second);
    QCOMPARE(second->controls().symbolPages->currentIndex(), 0);
    QCOMPARE(pages->currentIndex(), 2);
    QTRY_VERIFY(second->isActiveWindow());
    QCOMPARE(QApplication::focusWidget(), second->controls().symbolPages->tabBar());
}

// Keyboard only: the key opens a palette, Tab reaches its first button, Space inserts.
void tst_Palette::paletteKeyInsertsASymbolByKeyboard()
{
    // Sets the text to "ab" with the caret at 1 and no selection, so the inserted symbol goes
    // between the two letters.
    setComposition(m_window, QStringLiteral("ab"), 1, 0);
    QTest::keyClick(ui->compositionBox, PaletteCommands::kOpenPaletteKey.key());
    SymbolPalette *palette = nullptr;
    // Takes the palette that the key opened from the top-level widgets. This is why cleanup must
    // remove earlier palettes.
    for (QWidget *window : QApplication::topLevelWidgets()) {
        if (auto *found = qobject_cast<SymbolPalette *>(window))
            palette = found;
    }
    QVERIFY(palette);
    QVERIFY(QTest::qWaitForWindowExposed(palette));
    QTRY_VERIFY(palette->isActiveWindow());
    QTabWidget *pages = palette->controls().symbolPages;
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QPushButton *first = buttonsOf(pages->widget(0)).first();
    QCOMPARE(QApplication::focusWidget(), first);
    QTest::keyClick(first, Qt::Key_Space);

    // The clipboard receives the whole new composition, not only the symbol that was inserted.
    const QString composition = "a" + first->text() + "b";
    QCOMPARE(m_window->compositionBox().text(), composition);
    QCOMPARE(clipboardText(), composition);
    // After the insertion, activation returns to the main window.
    QTRY_VERIFY(m_window->isActiveWindow());
}

void tst_Palette::everyPaletteOpensAtTheSamePlace()
{
    SymbolPalette *first = openPalette(m_window);
    QVERIFY(first);
    QCOMPARE(first->frameGeometry().topLeft(), QPoint(183, 202));
    // Moves the first palette away. The second palette must still open at (183, 202), and the
    // first must keep its new place and stay visible.
    first->move(400, 300);
    SymbolPalette *second = openPalette(m_window);
    QVERIFY(second);
    QCOMPARE(second->frameGeometry().topLeft(), QPoint(183, 202));
    QCOMPARE(first->frameGeometry().topLeft(), QPoint(400, 300));
    QVERIFY(first->isVisible());
}

void tst_Palette::paletteOnItsOwnOnlyTellsTheSymbol()
{
    // Made apart from the main window, the palette still works: it names the symbol.
    SymbolPalette palette;
    // This palette is made on the stack with no main window, so the only effect of a click is the
    // symbolChosen signal.
    palette.show();
    QVERIFY(QTest::qWaitForWindowExposed(&palette));
    QSignalSpy chosen(&palette, &SymbolPalette::symbolChosen);
    const QList<QPushButton *> buttons = buttonsOf(palette.controls().symbolPages->widget(0));
    // The third button of the first page. Its caption arrives as the signal's single argument.
    QTest::mouseClick(buttons.at(2), Qt::LeftButton);
    QCOMPARE(chosen.count(), 1);
    QCOMPARE(chosen.at(0).at(0).toString(), QStringLiteral("〈"));
    QCOMPARE(composition(), QString());
    // The clipboard still holds what init put there, so the palette alone writes nothing to it.
    QCOMPARE(clipboardText(), QStringLiteral("before"));
}

// Clicks every button on every page in order. Each insertion leaves the caret after the symbol, so
// the composition builds up as the 173 captions joined in page and row order.
void tst_Palette::everyButtonInsertsItsCaption()
{
    SymbolPalette *palette = openPalette(m_window);
    QVERIFY(palette);
    QTabWidget *pages = palette->controls().symbolPages;
    QString expected;
    for (int p = 0; p < pages->count(); ++p) {
        pages->setCurrentIndex(p);
        for (QPushButton *button : buttonsOf(pages->widget(p))) {
            QTest::mouseClick(button, Qt::LeftButton);
            expected += button->text();
        }
    }
    QCOMPARE(expected.size(), 173);
    QCOMPARE(composition(), expected);
    QCOMPARE(clipboardText(), expected);
}

// For each row: the initial text, the selection start and length, the text expected after
// inserting 〔, and the expected caret position. For example, "abcd" with start 1 and length 2
// selects "bc", which 〔 replaces, giving "a〔d" with the caret at 2.
void tst_Palette::clickInsertsAndPublishes_data()
{
    QTest::addColumn<QString>("initial");
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("length");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<int>("caret");
    QTest::newRow("caret at the end") << "abc" << 3 << 0 << "abc〔" << 4;
    QTest::newRow("caret in the middle") << "abc" << 1 << 0 << "a〔bc" << 2;
    QTest::newRow("selection replaced") << "abcd" << 1 << 2 << "a〔d" << 2;
    QTest::newRow("whole text selected") << "abc" << 0 << 3 << "〔" << 1;
    QTest::newRow("empty composition") << "" << 0 << 0 << "〔" << 1;
    // Cursor positions count the line break as one: "ab" takes positions 0 and 1, the break is 2,
    // so 3 is the start of "cd" and the caret ends at 4. The text is still reported with "\r\n".
    QTest::newRow("second line") << "ab\r\ncd" << 3 << 0 << "ab\r\n〔cd" << 4;
}

void tst_Palette::clickInsertsAndPublishes()
{
    QFETCH(QString, initial);
    QFETCH(int, start);
    QFETCH(int, length);
    QFETCH(QString, expected);
    QFETCH(int, caret);

    SymbolPalette *palette = openPalette(m_window);
    QVERIFY(palette);
    setComposition(m_window, initial, start, length);
    clickSymbol(palette, QStringLiteral("〔"));

    QCOMPARE(composition(), expected);
    QCOMPARE(clipboardText(), expected);
    // The undo text is the composition from just before the click, so pressing the undo button
    // below brings back the initial text.
    QCOMPARE(m_window->composition().undoText(), initial);
    const QTextCursor cursor = ui->compositionBox->textCursor();
    QVERIFY(!cursor.hasSelection());
    // The insertion leaves no selection and puts the caret directly after the symbol.
    QCOMPARE(cursor.position(), caret);

    QTest::mouseClick(ui->undoButton, Qt::LeftButton);
    QCOMPARE(composition(), initial);
}

void tst_Palette::severalClicksUndoTheLastOnly()
{
    SymbolPalette *palette = openPalette(m_window);
    QVERIFY(palette);
    // The Angstrom sign as its code point: an editor may turn it into the letter.
    const QString angstrom(QChar(0x212B));
    const QString beforeLast = QStringLiteral("ab〔♪") + angstrom;
    setComposition(m_window, QStringLiteral("ab"), 2, 0);
    clickSymbol(palette, QStringLiteral("〔"));
    clickSymbol(palette, QStringLiteral("♪"));
    clickSymbol(palette, angstrom);
    clickSymbol(palette, QStringLiteral("】"));
    QCOMPARE(composition(), beforeLast + QStringLiteral("】"));
    QCOMPARE(clipboardText(), beforeLast + QStringLiteral("】"));
    // The caret sits at 6: the two letters plus the four symbols.
    QCOMPARE(ui->compositionBox->textCursor().position(), 6);

    QTest::mouseClick(ui->undoButton, Qt::LeftButton);
    QCOMPARE(composition(), beforeLast);
    // A second undo leaves the text as it is, so undo keeps only the state from before the last
    // insertion.
    QTest::mouseClick(ui->undoButton, Qt::LeftButton);
    QCOMPARE(composition(), beforeLast);
}

// For each row: the control that had the focus before the palette opened, then the expected
// composition and line text after "de" is typed following the click.
void tst_Palette::clickHandsFocusBack_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("composition");
    QTest::addColumn<QString>("line");
    QTest::newRow("compositionBox had the focus") << "compositionBox"
                                                  << "abc〔de"
                                                  << "";
    QTest::newRow("textLine had the focus") << "textLine"
                                            << "abc〔"
                                            << "de";
}

void tst_Palette::clickHandsFocusBack()
{
    QFETCH(QString, control);
    QFETCH(QString, composition);
    QFETCH(QString, line);

    setComposition(m_window, QStringLiteral("abc"), 3, 0);
    auto *focused = m_window->findChild<QWidget *>(control);
    QVERIFY(focused);
    // The focus is set before the palette opens. After the click, this same control must get the
    // focus back.
    focused->setFocus();
    SymbolPalette *palette = openPalette(m_window);
    QVERIFY(palette);
    QTRY_VERIFY(palette->isActiveWindow());

    clickSymbol(palette, QStringLiteral("〔"));
    QTRY_VERIFY(m_window->isActiveWindow());
    QCOMPARE(QApplication::focusWidget(), focused);
    // Keys go to the active window, which hands them to its focused control.
    QTest::keyClick(m_window->windowHandle(), 'd');
    QTest::keyClick(m_window->windowHandle(), 'e');
    QCOMPARE(this->composition(), composition);
    QCOMPARE(ui->textLine->text(), line);
    if (control == QLatin1String("compositionBox"))
        QCOMPARE(ui->compositionBox->textCursor().position(), 6);
    // The palette stays open after it hands the focus back.
    QVERIFY(palette->isVisible());
}

void tst_Palette::twoPalettesShareTheComposition()
{
    // QPointer lets the test see the palette's deletion: after close(), first becomes null.
    const QPointer<SymbolPalette> first = openPalette(m_window);
    const QPointer<SymbolPalette> second = openPalette(m_window);
    QVERIFY(first && second && first != second);
    clickSymbol(first, QStringLiteral("〔"));
    clickSymbol(second, QStringLiteral("〕"));
    QCOMPARE(composition(), QStringLiteral("〔〕"));

    first->close();
    QTRY_VERIFY(first.isNull());
    QVERIFY(second->isVisible());
    clickSymbol(second, QStringLiteral("《"));
    QCOMPARE(composition(), QStringLiteral("〔〕《"));
    QCOMPARE(clipboardText(), QStringLiteral("〔〕《"));
    // The undo text comes from the last click, which was made in the remaining palette, so the two
    // palettes share one composition and one undo state.
    QCOMPARE(m_window->composition().undoText(), QStringLiteral("〔〕"));
}

void tst_Palette::palettesYieldOnlyAboveMainWindow_data()
{
    // After two palettes have opened: "click" clicks a symbol in the first one (which ends
    // with the main window active); "away" switches to another program and back through
    // the main window; a window name activates that window.
    QTest::addColumn<QStringList>("steps");
    // True when this palette should drop its stays-on-top hint once the application becomes
    // inactive. As the rows show, a palette that was activated after the main window's last
    // activation keeps the hint, and the others give it up. For example, in "first above, second
    // below" only the second palette was activated before the main window.
    QTest::addColumn<bool>("firstYields");
    QTest::addColumn<bool>("secondYields");
    QTest::newRow("both opened above") << QStringList{} << true << true;
    QTest::newRow("main window activated by a click") << QStringList{"click"} << false << false;
    QTest::newRow("one palette brought above again")
        << QStringList{"click", "second"} << false << true;
    QTest::newRow("main window activated last")
        << QStringList{"first", "second", "main"} << false << false;
    QTest::newRow("first above, second below")
        << QStringList{"second", "main", "first"} << true << false;
    QTest::newRow("back through the main window") << QStringList{"away"} << true << true;
    QTest::newRow("back, then a click") << QStringList{"away", "click"} << false << false;
}

void tst_Palette::palettesYieldOnlyAboveMainWindow()
{
    QFETCH(QStringList, steps);
    QFETCH(bool, firstYields);
    QFETCH(bool, secondYields);

    SymbolPalette *first = openPalette(m_window);
    SymbolPalette *second = openPalette(m_window);
    QVERIFY(first && second);
    // While the application is active, all three windows carry the hint.
    QVERIFY(staysOnTop(first) && staysOnTop(second) && staysOnTop(m_window));
    for (const QString &step : steps) {
        if (step == QLatin1String("click")) {
            clickSymbol(first, QStringLiteral("〔"));
            QTRY_VERIFY(m_window->isActiveWindow());
        } else if (step == QLatin1String("away")) {
            // The application goes inactive and then active again through the main window. The
            // hint must be back on both palettes before the next step.
            announce(Qt::ApplicationInactive);
            activate(m_window);
            announce(Qt::ApplicationActive);
            QTRY_VERIFY(staysOnTop(first) && staysOnTop(second));
        } else {
            activate(step == QLatin1String("main")        ? static_cast<QWidget *>(m_window)
                         : step == QLatin1String("first") ? first
                                                          : second);
        }
    }

    // The final deactivation, after which each palette's hint is checked against the row's
    // expectation.
    announce(Qt::ApplicationInactive);
    QCOMPARE(staysOnTop(first), !firstYields);
    QCOMPARE(staysOnTop(second), !secondYields);
    // The main window keeps its hint in every case.
    QVERIFY(staysOnTop(m_window));
    // The flag changes in place: the windows stay shown.
    QVERIFY(first->isVisible() && second->isVisible());

    announce(Qt::ApplicationActive);
    // When the application is active again, both palettes regain the hint. This is polled, so the
    // hint may return after a delay.
    QTRY_VERIFY(staysOnTop(first) && staysOnTop(second));
    QVERIFY(staysOnTop(m_window));
}

void tst_Palette::placeStaysGivenUpWhenProgramLosesActivationAgain()
{
    SymbolPalette *palette = openPalette(m_window);
    QVERIFY(palette);
    announce(Qt::ApplicationInactive);
    announce(Qt::ApplicationActive);
    announce(Qt::ApplicationInactive);
    // Lets any delayed handling of the second deactivation run before the hint is checked.
    QTest::qWait(50);
    QVERIFY(!staysOnTop(palette));
    announce(Qt::ApplicationActive);
    QTRY_VERIFY(staysOnTop(palette));
}

void tst_Palette::closingMainWindowEndsProgramWithPaletteOpen()
{
    QPointer<SymbolPalette> palette;
    bool opened = false;
    bool timedOut = false;
    // A zero-delay timer runs once exec() has started its loop. Opening the palette and closing
    // the main window therefore happen inside the loop, as they would in use.
    QTimer::singleShot(0, this, [&] {
        palette = openPalette(m_window);
        opened = palette;
        m_window->close();
    });
    // If closing the main window has not ended the loop within five seconds, this timer ends it
    // and records that it timed out.
    QTimer::singleShot(5000, this, [&] {
        timedOut = true;
        QCoreApplication::quit();
    });
    // As the program ends: the loop returns, then whatever is left goes.
    QApplication::exec();
    // Cleans up what is left after the loop returns. The palette pointer is checked after this
    // call.
    TopLevelWindows::destroyRemaining();
    // Cleared so that cleanup leaves the main window to the shutdown path above.
    m_window = nullptr;
    QVERIFY(opened);
    QVERIFY(!timedOut);
    QVERIFY(palette.isNull());
}

// Generates main, which creates the application and runs each private slot as a test, calling init
// and cleanup around each one.
QTEST_MAIN(tst_Palette)
#include "tst_palette.moc"

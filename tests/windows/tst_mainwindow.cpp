/*
 * Qt Test suite for the main window's layout, look, menus and behaviour. Before each test
 * function, init() shows a fresh window, keeps its generated controls in ui and sets the clipboard
 * to "before"; cleanup() deletes the window afterwards. Most data-driven tests use the row tag as
 * an object name and look the widget, menu or action up by it. Together the tests cover each
 * control's geometry and font, the window flags and colours, control settings, accessible names,
 * menus, the composition box's drawing and scrolling, button and menu commands, tab order and
 * focus, the per-list byte limit with its CP932 byte count, and the centring of the window on its
 * screen.
 */
#include "TestSupport.h"
#include "desktop/Fonts.h"
#include "desktop/windows/WindowPlacement.h"
#include "main_window/MainWindow.h"
#include "ui_MainWindow.h"
#include "widgets/text_boxes/TypingLimit.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QInputMethodEvent>
#include <QMenuBar>
#include <QScreen>
#include <QScrollBar>
#include <QSizeGrip>
#include <QStyleOptionSlider>
#include <QTest>
#include <QTextBlock>
#include <QTextLayout>

using namespace TestSupport;

// Qt Test runs each private slot as a test; a slot ending in _data supplies the rows of the slot
// of the same name.
class tst_MainWindow : public QObject
{
    Q_OBJECT

private slots:
    // Runs before every test function, so each one starts from a newly shown window rather than
    // from whatever the previous test left behind.
    void init();
    // Runs after every test function; the window is deleted here even when a test has already
    // hidden it.
    void cleanup();

    void geometry_data();
    void geometry();
    void window();
    void colours();
    void controlSettings();
    void accessibleNames_data();
    void accessibleNames();
    void menu_data();
    void menu();
    void compositionBoxShowsThreeWholeLines();
    void compositionScrollBarThumbCanBeDragged();

    void commands_data();
    void commands();
    void exitClosesTheWindow();

    void tabOrder();
    void toolButtonsLeaveTheFocus();
    void textLineSelectsAllOnTabOnly_data();
    void textLineSelectsAllOnTabOnly();

    void listsKeepTypedTextOut();
    void typingLimit_data();
    void typingLimit();
    void cp932Length_data();
    void cp932Length();

    void centred_data();
    void centred();
    void firstShownCentred();

private:
    // Looks a control up by object name; a missing name aborts the whole run with qFatal rather
    // than failing a single row.
    QWidget *control(const QString &name) const;

    // Owned by the fixture: created in init() and deleted in cleanup().
    MainWindow *m_window = nullptr;
    // Points at the window's generated controls and is not owned; it is meaningless once cleanup()
    // has deleted the window.
    Ui::MainWindow *ui = nullptr;
};

void tst_MainWindow::init()
{
    // Each test gets its window from TestSupport's showMainWindow; ui then reaches every named
    // control without a lookup.
    m_window = showMainWindow();
    ui = &m_window->controls();
    // Every commands() row expects "before" in the clipboard when the command under test does not
    // copy.
    setClipboardText(QStringLiteral("before"));
}

void tst_MainWindow::cleanup()
{
    delete m_window;
    m_window = nullptr;
}

QWidget *tst_MainWindow::control(const QString &name) const
{
    // findChild searches all descendants by default, so controls nested in toolPanel and toolBar
    // are found too.
    auto *widget = m_window->findChild<QWidget *>(name);
    if (!widget)
        qFatal("no control %s", qPrintable(name));
    return widget;
}

void tst_MainWindow::geometry_data()
{
    // holder is the parent's object name, and place is the geometry in the parent's coordinates,
    // or in the tool bar's contents rect when the parent is toolBar.
    QTest::addColumn<QString>("holder");
    QTest::addColumn<QString>("className");
    QTest::addColumn<QRect>("place");
    QTest::addColumn<QString>("family");
    QTest::addColumn<int>("pixelSize");
    QTest::addColumn<bool>("bold");

    const QString window = QStringLiteral("windowContent");
    const QString panel = QStringLiteral("toolPanel");
    const QString toolBar = QStringLiteral("toolBar");
    const QString statusBar = QStringLiteral("statusBar");
    // The expected family names come from Fonts, so the rows hold whatever family Fonts resolves;
    // only the family is used here, and the pixel sizes are given per row.
    const QString gothic = Fonts::font(Fonts::Family::MsPGothic, 12).family();
    const QString mincho = Fonts::font(Fonts::Family::MsMincho, 15).family();
    // The row tag is the control's object name, which geometry() uses to find the widget; bold is
    // false unless a row says otherwise.
    auto row = [](const char *name, const QString &holder, const char *className, QRect place,
                  const QString &family, int pixelSize, bool bold = false) {
        QTest::newRow(name) << holder << QString::fromLatin1(className) << place << family
                            << pixelSize << bold;
    };
    // For example, the caption must sit at x 8, y 2 in windowContent and be 135 by 15 pixels.
    row("compositionCaption", window, "QLabel", {8, 2, 135, 15}, mincho, 15);
    row("clockLabel", window, "QLabel", {192, 2, 73, 15}, mincho, 15, true);
    row("copyButton", window, "QPushButton", {285, 2, 22, 22}, gothic, 12);
    row("compositionBox", window, "CappedTextEdit", {8, 24, 297, 57}, gothic, 16);
    // The panel's width of 297 matches the composition box above it, and both start at x 8.
    row("toolPanel", window, "QFrame", {8, 88, 297, 97}, gothic, 12);
    // The status bar's y of 192 plus its height of 19 is 211, the central widget's full height
    // checked in window().
    row("statusBar", window, "QFrame", {0, 192, 316, 19}, gothic, 12);
    // toolBar sits one pixel inside toolPanel: 297 - 295 = 2 leaves one pixel per side, matching
    // the panel's line width of 1 checked in controlSettings().
    row("toolBar", panel, "QFrame", {1, 1, 295, 95}, gothic, 12);
    // Tool bar places are relative to its contents rect at (3, 3), so this button's real geometry
    // is (3, 5, 23, 23).
    row("clearButton", toolBar, "QToolButton", {0, 2, 23, 23}, gothic, 12);
    row("undoButton", toolBar, "QToolButton", {23, 2, 23, 23}, gothic, 12);
    row("kaomojiButton", toolBar, "QToolButton", {54, 2, 23, 23}, gothic, 12);
    row("kaomojiList", toolBar, "QComboBox", {85, 2, 164, 23}, gothic, 15);
    row("paletteButton", toolBar, "QToolButton", {257, 2, 23, 23}, gothic, 12);
    row("insertTextButton", toolBar, "QToolButton", {0, 30, 23, 23}, gothic, 12);
    row("textLine", toolBar, "QLineEdit", {31, 30, 250, 23}, gothic, 15);
    row("phraseButton", toolBar, "QToolButton", {0, 58, 23, 23}, gothic, 12);
    row("phraseList", toolBar, "QComboBox", {31, 58, 250, 23}, gothic, 15);
    // The three status labels are 60 + 60 + 196 = 316 pixels wide, the status bar's whole width.
    row("characterCount", statusBar, "QLabel", {0, 0, 60, 19}, gothic, 12);
    row("keysPerSecond", statusBar, "QLabel", {60, 0, 60, 19}, gothic, 12);
    row("keysPerMinute", statusBar, "QLabel", {120, 0, 196, 19}, gothic, 12);
}

void tst_MainWindow::geometry()
{
    QFETCH(QString, holder);
    QFETCH(QString, className);
    QFETCH(QRect, place);
    QFETCH(QString, family);
    QFETCH(int, pixelSize);
    QFETCH(bool, bold);

    // The current row's tag doubles as the object name of the control under test.
    const QWidget *widget = control(QString::fromLatin1(QTest::currentDataTag()));
    QCOMPARE(widget->metaObject()->className(), className);
    // Checks the direct parent, not only an ancestor, so moving a control to another container
    // fails here.
    QCOMPARE(widget->parentWidget()->objectName(), holder);
    // Places in the tool bar are in its client area, inside its 3 px border.
    const QPoint origin = holder == QLatin1String("toolBar")
        ? widget->parentWidget()->contentsRect().topLeft()
        : QPoint();
    // For holders other than toolBar the origin is (0, 0) and the geometry is compared unchanged.
    QCOMPARE(widget->geometry().translated(-origin), place);
    // families() compares the whole list, so a font that also carries fallback families would
    // fail.
    QCOMPARE(widget->font().families(), QStringList(family));
    QCOMPARE(widget->font().pixelSize(), pixelSize);
    QCOMPARE(widget->font().bold(), bold);
}

void tst_MainWindow::window()
{
    QCOMPARE(m_window->windowTitle(), QStringLiteral("Morvela"));
    // 211 is the status bar's bottom edge (192 + 19), so the status bar ends exactly at the
    // window's bottom.
    QCOMPARE(m_window->centralWidget()->size(), QSize(316, 211));
    // QRect::bottom() is the last pixel row, so + 1 places the central widget directly under the
    // menu bar with no gap.
    QCOMPARE(m_window->centralWidget()->y(), m_window->menuBar()->geometry().bottom() + 1);
    // Equal minimum and maximum sizes fix the window's size; together with the missing maximize
    // hint it cannot be enlarged.
    QCOMPARE(m_window->minimumSize(), m_window->maximumSize());

    const Qt::WindowFlags flags = m_window->windowFlags();
    QVERIFY(flags & Qt::WindowStaysOnTopHint);
    QVERIFY(flags & Qt::WindowMinimizeButtonHint);
    QVERIFY(flags & Qt::WindowCloseButtonHint);
    QVERIFY(flags & Qt::WindowSystemMenuHint);
    QVERIFY(!(flags & Qt::WindowMaximizeButtonHint));

    // A 32 by 32 pixmap with an alpha channel must be available from the window icon.
    QCOMPARE(m_window->windowIcon().pixmap(32, 32).size(), QSize(32, 32));
    QVERIFY(m_window->windowIcon().pixmap(32, 32).hasAlpha());
    // 295 - 2 * 3 = 289 and 95 - 2 * 3 = 89: the tool bar keeps a 3 pixel border on each side, the
    // offset geometry() removes.
    QCOMPARE(ui->toolBar->contentsRect(), QRect(3, 3, 289, 89));
}

void tst_MainWindow::colours()
{
    // The expected fill colour is the window palette's Button colour, not a literal.
    const QColor buttonFace = m_window->palette().color(QPalette::Button);
    // The window and the three frames must each paint their own background, and in that colour.
    for (const QWidget *part : {static_cast<QWidget *>(m_window), control("toolPanel"),
                                control("toolBar"), control("statusBar")}) {
        QVERIFY2(part->autoFillBackground(), qPrintable(part->objectName()));
        QCOMPARE(part->palette().color(part->backgroundRole()), buttonFace);
    }
    // The caption must be teal in both the active and the inactive group, so its colour does not
    // change when the window loses focus.
    QCOMPARE(ui->compositionCaption->palette().color(QPalette::Active, QPalette::WindowText),
             QColor(0, 128, 128));
    QCOMPARE(ui->compositionCaption->palette().color(QPalette::Inactive, QPalette::WindowText),
             QColor(0, 128, 128));
    // These labels draw with WindowText, so the palette entries checked here are the ones actually
    // used for their text.
    for (const QLabel *label :
         {ui->compositionCaption, ui->clockLabel, ui->characterCount, ui->keysPerMinute})
        QCOMPARE(label->foregroundRole(), QPalette::WindowText);
    // The clock keeps the window's text colour rather than the caption's teal.
    QCOMPARE(ui->clockLabel->palette().color(QPalette::WindowText),
             m_window->palette().color(QPalette::WindowText));

    // The teal reaches the screen: the darkest ink of the caption is teal, not grey.
    const QImage label = ui->compositionCaption->grab().toImage();
    // Starts from white so that any darker pixel replaces it; the loop keeps the pixel with the
    // lowest lightness.
    QColor darkest = Qt::white;
    for (int y = 0; y < label.height(); ++y)
        for (int x = 0; x < label.width(); ++x)
            if (label.pixelColor(x, y).lightness() < darkest.lightness())
                darkest = label.pixelColor(x, y);
    // A grey pixel has equal channels and fails; teal such as (0, 128, 128) passes, with 128 above
    // 0 + 40 in both green and blue.
    QVERIFY2(darkest.green() > darkest.red() + 40 && darkest.blue() > darkest.red() + 40,
             qPrintable(darkest.name()));
}

void tst_MainWindow::controlSettings()
{
    QCOMPARE(ui->toolPanel->frameShape(), QFrame::Panel);
    QCOMPARE(ui->toolPanel->frameShadow(), QFrame::Sunken);
    QCOMPARE(ui->toolPanel->lineWidth(), 1);
    QCOMPARE(ui->toolPanel->midLineWidth(), 0);
    // The edge line runs along the top 2 pixels of the tool bar's full 295-pixel width.
    QCOMPARE(ui->toolBarEdge->geometry(), QRect(0, 0, 295, 2));
    QCOMPARE(ui->toolBarEdge->frameShape(), QFrame::HLine);
    QCOMPARE(ui->toolBarEdge->frameShadow(), QFrame::Sunken);

    // Every tool button in the tool bar is checked: not auto-raised, never focused, no text, and a
    // 16 by 16 icon with an alpha channel.
    for (QToolButton *button : ui->toolBar->findChildren<QToolButton *>()) {
        QVERIFY2(!button->autoRaise(), qPrintable(button->objectName()));
        // NoFocus keeps the tool buttons out of the tab chain in tabOrder() and leaves the focus
        // where it was in toolButtonsLeaveTheFocus().
        QCOMPARE(button->focusPolicy(), Qt::NoFocus);
        QCOMPARE(button->text(), QString());
        QCOMPARE(button->icon().pixmap(16, 16).size(), QSize(16, 16));
        QVERIFY(button->icon().pixmap(16, 16).hasAlpha());
    }
    QCOMPARE(ui->copyButton->text(), QString());
    QCOMPARE(ui->copyButton->iconSize(), QSize(16, 16));
    // The glyph's olive is see-through; its disabled half is all greys.
    const QImage glyph = ui->copyButton->icon().pixmap(16, 16).toImage();
    QCOMPARE(glyph.size(), QSize(16, 16));
    // The bottom-left corner pixel must be fully transparent.
    QCOMPARE(glyph.pixelColor(0, 15).alpha(), 0);
    // The pixel at (12, 8) must be strongly red: red above 200 and green below 50.
    QVERIFY(glyph.pixelColor(12, 8).red() > 200 && glyph.pixelColor(12, 8).green() < 50);
    // Disabled mode must also leave the corner transparent, and every visible pixel must have
    // equal red, green and blue.
    const QImage disabled = ui->copyButton->icon().pixmap(QSize(16, 16), QIcon::Disabled).toImage();
    QCOMPARE(disabled.pixelColor(0, 15).alpha(), 0);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            const QColor colour = disabled.pixelColor(x, y);
            if (colour.alpha() != 0)
                QVERIFY(colour.red() == colour.green() && colour.green() == colour.blue());
        }

    // With tabChangesFocus, Tab moves the focus instead of typing a tab, which tabOrder() and
    // keyCounting depend on.
    QVERIFY(ui->compositionBox->tabChangesFocus());
    // The box wraps at the widget's width and so needs only the vertical scroll bar, which is
    // shown even when there is nothing to scroll.
    QCOMPARE(ui->compositionBox->lineWrapMode(), QPlainTextEdit::WidgetWidth);
    QCOMPARE(ui->compositionBox->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    QCOMPARE(ui->compositionBox->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);

    // Both lists are editable, empty at the start and without a completer; NoInsert keeps Return
    // from adding the typed text as an item, which listsKeepTypedTextOut() relies on.
    for (QComboBox *list : {ui->kaomojiList, ui->phraseList}) {
        QVERIFY(list->isEditable());
        QCOMPARE(list->insertPolicy(), QComboBox::NoInsert);
        QCOMPARE(list->completer(), nullptr);
        QCOMPARE(list->maxVisibleItems(), 8);
        QCOMPARE(list->count(), 0);
        QCOMPARE(list->currentText(), QString());
    }

    // The status labels' starting texts, in the same order as the panels list below.
    const QStringList panelTexts
        = {QStringLiteral("0文字"), QStringLiteral("0／秒"), QStringLiteral("0／分")};
    const QList<QLabel *> panels = {ui->characterCount, ui->keysPerSecond, ui->keysPerMinute};
    for (int i = 0; i < 3; ++i) {
        const QLabel *panel = panels[i];
        QCOMPARE(panel->text(), panelTexts[i]);
        QCOMPARE(panel->frameShape(), QFrame::Panel);
        QCOMPARE(panel->frameShadow(), QFrame::Sunken);
        // Only the horizontal part of the alignment is compared, so any vertical alignment passes.
        QCOMPARE(panel->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignLeft);
    }
    // No QSizeGrip may exist anywhere in the window, matching its fixed size.
    QVERIFY(m_window->findChildren<QSizeGrip *>().isEmpty());
    // The clock starts at zero before any tick.
    QCOMPARE(ui->clockLabel->text(), QStringLiteral("00:00:00"));
    QCOMPARE(ui->compositionCaption->text(), QStringLiteral("クリップボード内容"));
}

void tst_MainWindow::accessibleNames_data()
{
    // The row tag is the control's object name; name is the accessible name expected for it.
    QTest::addColumn<QString>("name");
    // The controls that show only an image are read by their hint.
    QTest::newRow("clearButton") << "初期化";
    QTest::newRow("undoButton") << "元に戻す";
    QTest::newRow("kaomojiButton") << "顔文字挿入";
    QTest::newRow("paletteButton") << "記号・マーク挿入";
    QTest::newRow("insertTextButton") << "テキスト挿入";
    QTest::newRow("phraseButton") << "定型文字列挿入";
    QTest::newRow("copyButton") << "コピー";
    QTest::newRow("kaomojiList") << "顔文字";
    QTest::newRow("phraseList") << "定型文字列";
    QTest::newRow("textLine") << "挿入するテキスト";
    QTest::newRow("compositionBox") << "クリップボード内容";
}

void tst_MainWindow::accessibleNames()
{
    QFETCH(QString, name);
    QWidget *widget = control(QString::fromLatin1(QTest::currentDataTag()));
    // The interface comes from Qt's accessibility layer, so the name is checked as an assistive
    // tool would read it.
    QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(widget);
    QVERIFY(accessible);
    QCOMPARE(accessible->text(QAccessible::Name), name);
    // A phrase's hint set at run time leaves the list's name as it is.
    if (widget == ui->phraseList) {
        ui->phraseList->setToolTip(QStringLiteral("こんにちは"));
        QCOMPARE(accessible->text(QAccessible::Name), name);
    }
}

void tst_MainWindow::menu_data()
{
    // names lists the object names of the actions in order; captions holds their texts, with each
    // separator written as "-" and given an empty name.
    QTest::addColumn<QString>("title");
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QStringList>("captions");
    QTest::newRow("fileMenu") << "ファイル(&F)"
                              << QStringList{"openAction", "saveAsAction", "", "exitAction"}
                              << QStringList{"テキストから開く(&O)", "名前を付けて保存(&S)", "-",
                                             "終了(&X)"};
    QTest::newRow("editMenu") << "編集(&E)" << QStringList{"clearAction", "undoAction"}
                              << QStringList{"初期化(&F)", "元に戻す(&U)"};
    QTest::newRow("settingsMenu") << "環境設定(&S)"
                                  << QStringList{"phraseListAction", "", "kaomojiListAction"}
                                  << QStringList{"定型文字列①", "-", "顔文字①"};
    QTest::newRow("helpMenu") << "ヘルプ(&H)"
                              << QStringList{"usageAction", "", "supportPageAction", "",
                                             "aboutAction"}
                              << QStringList{"使用方法・説明(&I)", "-", "サポートHPへ(&P)", "-",
                                             "バージョン情報(&A)"};
}

void tst_MainWindow::menu()
{
    QFETCH(QString, title);
    QFETCH(QStringList, names);
    QFETCH(QStringList, captions);

    // The menu bar's top-level entries must appear in this order; each row checks the order again.
    const QList<QAction *> titles = m_window->menuBar()->actions();
    QStringList order;
    for (const QAction *action : titles)
        order << action->menu()->objectName();
    QCOMPARE(order, (QStringList{"fileMenu", "editMenu", "settingsMenu", "helpMenu"}));

    // The row tag is the menu's object name.
    const auto *menu = m_window->findChild<QMenu *>(QString::fromLatin1(QTest::currentDataTag()));
    QVERIFY(menu);
    QCOMPARE(menu->title(), title);
    QStringList itemNames;
    QStringList itemCaptions;
    // Every item, separators included, must be enabled, with no shortcut, no check mark and no
    // icon.
    for (const QAction *item : menu->actions()) {
        itemNames << item->objectName();
        // Separators are recorded as "-" so the caption lists line up with the rows.
        itemCaptions << (item->isSeparator() ? QStringLiteral("-") : item->text());
        QVERIFY(item->isEnabled());
        QVERIFY(item->shortcut().isEmpty());
        QVERIFY(!item->isCheckable());
        QVERIFY(item->icon().isNull());
    }
    QCOMPARE(itemNames, names);
    QCOMPARE(itemCaptions, captions);
}

void tst_MainWindow::compositionBoxShowsThreeWholeLines()
{
    // Glyphs that reach above the font's ascent in the first line, below its descent in
    // the last.
    const QStringList lines{QStringLiteral("（￣▽￣）ヽ(´▽｀)ノ"), QStringLiteral("こんにちは"),
                            QStringLiteral("了解です!q(^_^)g")};
    // Joining with CRLF gives three paragraphs, one block per line.
    m_window->compositionBox().replaceWholeIfChanged(lines.join(QStringLiteral("\r\n")));
    // No caret in the picture.
    ui->textLine->setFocus();
    // Moving the cursor to the start scrolls the box to its top, so the first line is the top one
    // shown.
    ui->compositionBox->moveCursor(QTextCursor::Start);

    // Where a line's ink reaches in the box when nothing cuts it: its baseline, and its ink
    // around the baseline when drawn alone.
    const auto inkAround = [&](int number) {
        const QTextBlock block = ui->compositionBox->document()->findBlockByNumber(number);
        const int top = ui->compositionBox->cursorRect(QTextCursor(block)).top();
        const int baseline = int(top + block.layout()->lineAt(0).ascent());
        const QPair<int, int> ink = inkRowsOf(block.text(), ui->compositionBox->font());
        return QPair<int, int>(baseline + ink.first, baseline + ink.second);
    };
    const QPair<int, int> shown = inkRows(ui->compositionBox->viewport()->grab().toImage());
    QCOMPARE(shown.first, inkAround(0).first);
    QCOMPARE(shown.second, inkAround(2).second);
}

void tst_MainWindow::compositionScrollBarThumbCanBeDragged()
{
    QStringList lines;
    // Thirty lines are much taller than the box, so the scroll bar gets a range and a thumb
    // smaller than its groove.
    for (int line = 1; line <= 30; ++line)
        lines.append(QStringLiteral("line %1").arg(line));
    m_window->compositionBox().replaceWholeIfChanged(lines.join(QStringLiteral("\r\n")));
    ui->compositionBox->moveCursor(QTextCursor::Start);
    QScrollBar *bar = ui->compositionBox->verticalScrollBar();
    QVERIFY(bar->isVisible());
    QCOMPARE(bar->value(), 0);

    // The option copies the bar's state, so the style computes the same groove and thumb
    // rectangles the bar draws.
    QStyleOptionSlider option;
    option.initFrom(bar);
    option.orientation = Qt::Vertical;
    option.minimum = bar->minimum();
    option.maximum = bar->maximum();
    option.pageStep = bar->pageStep();
    option.singleStep = bar->singleStep();
    option.sliderPosition = bar->sliderPosition();
    option.sliderValue = bar->value();
    option.subControls = QStyle::SC_All;
    const QRect groove = bar->style()->subControlRect(QStyle::CC_ScrollBar, &option,
                                                      QStyle::SC_ScrollBarGroove, bar);
    const QRect thumb = bar->style()->subControlRect(QStyle::CC_ScrollBar, &option,
                                                     QStyle::SC_ScrollBarSlider, bar);
    // A thumb one can tell from its groove, with room to move.
    QVERIFY2(thumb.height() >= 8 && thumb.height() <= groove.height() / 3,
             qPrintable(QStringLiteral("thumb %1 in %2").arg(thumb.height()).arg(groove.height())));

    // Dragged half-way down, it shows the middle of the composition.
    const QPoint from = thumb.center();
    // With the value at 0 the thumb sits at the top, so half of the gap to the groove bottom is
    // half its travel; for example, with a thumb bottom at 30 and a groove bottom at 150 the drag
    // is 60 pixels.
    const QPoint to = from + QPoint(0, (groove.bottom() - thumb.bottom()) / 2);
    QTest::mousePress(bar, Qt::LeftButton, {}, from);
    QTest::mouseMove(bar, to);
    QTest::mouseRelease(bar, Qt::LeftButton, {}, to);
    // The value must lie within a fifth of the maximum from its middle; with a maximum of 100 that
    // accepts 30 to 70.
    QVERIFY2(qAbs(bar->value() - bar->maximum() / 2) <= bar->maximum() / 5,
             qPrintable(QStringLiteral("%1 of %2").arg(bar->value()).arg(bar->maximum())));
}

void tst_MainWindow::commands_data()
{
    // composition and clipboard are the texts expected after the command; undoText is what Undo
    // would restore afterwards.
    QTest::addColumn<QString>("composition");
    QTest::addColumn<QString>("clipboard");
    QTest::addColumn<QString>("undoText");
    // From "abc" with the caret at its end, "undo" kept for Undo and "xy" in the text line.
    QTest::newRow("clearButton") << ""
                                 << "before"
                                 << "undo";
    // Clearing empties the composition and does not touch the clipboard; in these rows the undo
    // text stays "undo".
    QTest::newRow("clearAction") << ""
                                 << "before"
                                 << "undo";
    // Undo brings back "undo" as the composition, and the undo text is again "undo".
    QTest::newRow("undoButton") << "undo"
                                << "before"
                                << "undo";
    QTest::newRow("undoAction") << "undo"
                                << "before"
                                << "undo";
    // Inserting adds "xy" at the caret after "abc", copies the result to the clipboard, and keeps
    // "abc" as the undo text.
    QTest::newRow("insertTextButton") << "abcxy"
                                      << "abcxy"
                                      << "abc";
    // Copy puts the composition into the clipboard and changes neither the text nor the undo text.
    QTest::newRow("copyButton") << "abc"
                                << "abc"
                                << "undo";
}

void tst_MainWindow::commands()
{
    QFETCH(QString, composition);
    QFETCH(QString, clipboard);
    QFETCH(QString, undoText);

    // setUndoText comes from TestSupport; it sets the text Undo will restore before the command
    // runs.
    setUndoText(m_window->composition(), QStringLiteral("undo"));
    m_window->compositionBox().replaceWholeIfChanged(QStringLiteral("abc"));
    // The caret at 3 is the end of "abc", so insertion appends.
    m_window->compositionBox().placeCaretKeepingView(3);
    ui->textLine->setText(QStringLiteral("xy"));

    // Buttons and menu actions are both QObjects, so a single lookup by the row tag finds either
    // kind.
    QObject *trigger = m_window->findChild<QObject *>(QString::fromLatin1(QTest::currentDataTag()));
    QVERIFY(trigger);
    // Buttons are clicked with the mouse; any other trigger is taken to be a QAction and is
    // triggered directly.
    if (auto *button = qobject_cast<QAbstractButton *>(trigger))
        QTest::mouseClick(button, Qt::LeftButton);
    else
        qobject_cast<QAction *>(trigger)->trigger();

    QCOMPARE(m_window->compositionBox().text(), composition);
    QCOMPARE(clipboardText(), clipboard);
    QCOMPARE(m_window->composition().undoText(), undoText);
    // No command clears the text line, and none of them closes the window.
    QCOMPARE(ui->textLine->text(), QStringLiteral("xy"));
    QVERIFY(m_window->isVisible());
}

void tst_MainWindow::exitClosesTheWindow()
{
    // Exit hides the window; the window is still deleted by cleanup().
    ui->exitAction->trigger();
    QVERIFY(!m_window->isVisible());
}

void tst_MainWindow::tabOrder()
{
    // Right after showing, the composition box holds the focus.
    QCOMPARE(QApplication::focusWidget(), ui->compositionBox);
    // The Tab chain skips the tool buttons (NoFocus) and the kaomoji list (ClickFocus checked
    // below), then wraps back to the composition box.
    const QList<QWidget *> forward
        = {ui->textLine, ui->phraseList, ui->copyButton, ui->compositionBox};
    for (QWidget *next : forward) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), next);
    }
    const QList<QWidget *> backward
        = {ui->copyButton, ui->phraseList, ui->textLine, ui->compositionBox};
    for (QWidget *next : backward) {
        // Shift+Tab walks the same chain backwards and also wraps back to the composition box.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
        QCOMPARE(QApplication::focusWidget(), next);
    }
    // The kaomoji list takes the focus by the mouse only.
    QCOMPARE(ui->kaomojiList->focusPolicy(), Qt::ClickFocus);
    // Clicking the list's line edit is how the kaomoji list gains focus.
    QTest::mouseClick(ui->kaomojiList->lineEdit(), Qt::LeftButton);
    QVERIFY(ui->kaomojiList->hasFocus());
    // No control in the status bar may end up with the focus.
    QVERIFY(!ui->statusBar->findChildren<QWidget *>().contains(QApplication::focusWidget()));
}

void tst_MainWindow::toolButtonsLeaveTheFocus()
{
    // The button takes the text line's text; because tool buttons never take the focus, the next
    // typed character still lands in the text line.
    ui->textLine->setFocus();
    QTest::keyClicks(ui->textLine, QStringLiteral("ab"));
    QTest::mouseClick(ui->insertTextButton, Qt::LeftButton);
    QCOMPARE(m_window->compositionBox().text(), QStringLiteral("ab"));
    QCOMPARE(QApplication::focusWidget(), ui->textLine);
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("c"));
    QCOMPARE(ui->textLine->text(), QStringLiteral("abc"));
}

void tst_MainWindow::textLineSelectsAllOnTabOnly_data()
{
    // way selects how the focus reaches the text line; allSelected is whether its whole text must
    // end up selected.
    QTest::addColumn<QString>("way");
    QTest::addColumn<bool>("allSelected");
    QTest::newRow("Tab from compositionBox") << "tab" << true;
    QTest::newRow("Shift+Tab from phraseList") << "backtab" << true;
    QTest::newRow("mouse click") << "click" << false;
}

void tst_MainWindow::textLineSelectsAllOnTabOnly()
{
    QFETCH(QString, way);
    QFETCH(bool, allSelected);

    // Gives the line some text, so a select-all can be seen.
    ui->textLine->setText(QStringLiteral("line"));
    if (way == QLatin1String("tab")) {
        ui->compositionBox->setFocus();
        QTest::keyClick(ui->compositionBox, Qt::Key_Tab);
    } else if (way == QLatin1String("backtab")) {
        ui->phraseList->setFocus();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
    } else {
        // A click at (5, 10) lands inside the line edit and places the cursor, so nothing is
        // selected.
        QTest::mouseClick(ui->textLine, Qt::LeftButton, {}, QPoint(5, 10));
    }
    QCOMPARE(QApplication::focusWidget(), ui->textLine);
    // Arriving by Tab or Shift+Tab selects all four letters; arriving by a click selects nothing.
    QCOMPARE(ui->textLine->selectedText(), allSelected ? QStringLiteral("line") : QString());
}

void tst_MainWindow::listsKeepTypedTextOut()
{
    // Each list gets two items and typed text plus Return; it must keep 2 items with "b" still
    // first, so the typed text is neither added nor sorted in, and it stays in the edit field.
    for (QComboBox *list : {ui->kaomojiList, ui->phraseList}) {
        list->addItems({QStringLiteral("b"), QStringLiteral("a")});
        list->setEditText(QString());
        list->setFocus();
        QTest::keyClicks(list->lineEdit(), QStringLiteral("typed"));
        QTest::keyClick(list->lineEdit(), Qt::Key_Return);
        QCOMPARE(list->count(), 2);
        QCOMPARE(list->itemText(0), QStringLiteral("b"));
        QCOMPARE(list->lineEdit()->text(), QStringLiteral("typed"));
    }
}

void tst_MainWindow::typingLimit_data()
{
    // before is the edit text at the start, way is "key", "paste" or "input method", and after is
    // the edit text expected once typed has been entered.
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("way");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("after");
    // By these rows the limit is 255 bytes: 254 + 1 fits, and nothing more is accepted.
    const QString a254(254, QLatin1Char('a'));
    const QString a253(253, QLatin1Char('a'));
    // For example, 254 one-byte letters plus "b" make 255 bytes, which fits.
    QTest::newRow("last byte") << a254 << "key"
                               << "b" << a254 + "b";
    QTest::newRow("past the limit") << a254 + "b"
                                    << "key"
                                    << "c" << a254 + "b";
    // A two-byte character after 254 bytes would make 256 and is refused whole; after 253 it makes
    // exactly 255 and fits.
    QTest::newRow("double-byte needs two") << a254 << "input method"
                                           << "あ" << a254;
    QTest::newRow("double-byte fits") << a253 << "input method"
                                      << "あ" << a253 + "あ";
    // Half-width katakana counts one byte, so it still fits after 254 bytes.
    QTest::newRow("half-width katakana is one") << a254 << "input method"
                                                << "ｱ" << a254 + "ｱ";
    // A paste that would go over the limit is refused whole, not cut: 253 + 3 = 256 keeps the old
    // text, while 253 + 2 = 255 is accepted.
    QTest::newRow("paste too long") << a253 << "paste"
                                    << "bcd" << a253;
    QTest::newRow("paste that fits") << a253 << "paste"
                                     << "bc" << a253 + "bc";
}

void tst_MainWindow::typingLimit()
{
    QFETCH(QString, before);
    QFETCH(QString, way);
    QFETCH(QString, typed);
    QFETCH(QString, after);

    for (QComboBox *list : {ui->kaomojiList, ui->phraseList}) {
        list->setEditText(before);
        list->setFocus();
        QLineEdit *field = list->lineEdit();
        // end(false) moves the cursor to the end without selecting, so new text is appended
        // instead of replacing.
        field->end(false);
        if (way == QLatin1String("key")) {
            QTest::keyClicks(field, typed);
        } else if (way == QLatin1String("paste")) {
            // A Ctrl+V key click pastes what the clipboard was just given.
            QGuiApplication::clipboard()->setText(typed);
            QTest::keyClick(field, Qt::Key_V, Qt::ControlModifier);
        } else {
            // A commit-only input method event enters the text as a finished input, with no
            // pre-edit stage.
            QInputMethodEvent commit;
            commit.setCommitString(typed);
            QApplication::sendEvent(field, &commit);
        }
        QCOMPARE(list->currentText(), after);
    }
    // What the program puts there is never cut.
    const QString entry(300, QLatin1Char('x'));
    ui->phraseList->addItem(entry);
    ui->phraseList->setCurrentIndex(ui->phraseList->count() - 1);
    QCOMPARE(ui->phraseList->currentText(), entry);
}

void tst_MainWindow::cp932Length_data()
{
    // bytes is the length TypingLimit::cp932Length must report for text.
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("bytes");
    // One byte per ASCII character and per half-width katakana, two per kana or kanji.
    QTest::newRow("empty") << "" << 0;
    QTest::newRow("ascii") << "abc" << 3;
    QTest::newRow("kana and kanji") << "あ漢" << 4;
    QTest::newRow("half-width katakana") << "ｱｲ" << 2;
    // "a€" must count 3, so the euro sign counts two bytes.
    QTest::newRow("not in the code page") << "a€" << 3;
    // The row expects 4 in all: with "あ" counting two, the emoji also counts two.
    QTest::newRow("outside the BMP") << "😀あ" << 4;
}

void tst_MainWindow::cp932Length()
{
    QFETCH(QString, text);
    QFETCH(int, bytes);
    QCOMPARE(TypingLimit::cp932Length(text), bytes);
}

void tst_MainWindow::centred_data()
{
    // screen is the screen's rectangle, frame the window frame's size, and place the top-left
    // corner expected from WindowPlacement::centred.
    QTest::addColumn<QRect>("screen");
    QTest::addColumn<QSize>("frame");
    QTest::addColumn<QPoint>("place");
    // (800 - 320) / 2 = 240 and (600 - 260) / 2 = 170.
    QTest::newRow("centre") << QRect(0, 0, 800, 600) << QSize(320, 260) << QPoint(240, 170);
    // The result is offset by the screen's origin: 1920 + (1280 - 320) / 2 = 2400, and (1024 -
    // 260) / 2 = 382.
    QTest::newRow("second screen")
        << QRect(1920, 0, 1280, 1024) << QSize(320, 260) << QPoint(2400, 382);
    // Centring would give (300 - 320) / 2 = -10; the row expects the screen's top-left corner
    // instead.
    QTest::newRow("larger than the screen")
        << QRect(0, 0, 300, 200) << QSize(320, 260) << QPoint(0, 0);
    // When the frame is larger than the screen, the expected corner is the screen's own top-left,
    // here (100, 50), not (0, 0).
    QTest::newRow("larger, screen not at 0")
        << QRect(100, 50, 300, 200) << QSize(320, 260) << QPoint(100, 50);
}

void tst_MainWindow::centred()
{
    QFETCH(QRect, screen);
    QFETCH(QSize, frame);
    QFETCH(QPoint, place);
    QCOMPARE(WindowPlacement::centred(screen, frame), place);
}

void tst_MainWindow::firstShownCentred()
{
    // Uses the screen the window is on and the frame geometry, which includes the title bar and
    // borders, the same inputs centred() takes.
    const QRect screen = m_window->screen()->geometry();
    const QRect frame = m_window->frameGeometry();
    QCOMPARE(frame.topLeft(), WindowPlacement::centred(screen, frame.size()));
}

// QTEST_MAIN supplies main(), which creates the application and runs every test slot; the moc
// include is needed because Q_OBJECT is declared in this .cpp file.
QTEST_MAIN(tst_MainWindow)
#include "tst_mainwindow.moc"

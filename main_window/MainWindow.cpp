#include "main_window/MainWindow.h"

#include "desktop/Fonts.h"
#include "desktop/input_method/InputMethod.h"
#include "desktop/windows/WindowActivation.h"
#include "desktop/windows/WindowPlacement.h"
#include "main_window/AccessibleNames.h"
#include "resources/Images.h"
#include "ui_MainWindow.h"
#include "widgets/events/HandlerGuard.h"
#include "widgets/events/HintFilter.h"
#include "widgets/lists/DropDownList.h"
#include "widgets/text_boxes/SmallTextBox.h"
#include "widgets/text_boxes/TypingLimit.h"

#include <QApplication>
#include <QLayout>
#include <QMenuBar>

#include <utility>

namespace {

void setUpColours(QWidget *window, Ui::MainWindow &ui)
{
    // The window, the panel, the tool bar and the status bar all have the button face.
    for (QWidget *part :
         {window, static_cast<QWidget *>(ui.toolPanel), static_cast<QWidget *>(ui.toolBar),
          static_cast<QWidget *>(ui.statusBar)}) {
        part->setBackgroundRole(QPalette::Button);
        part->setAutoFillBackground(true);
    }
    // Held by the button face, a label would take the button-text colour.
    for (QLabel *label : {ui.compositionCaption, ui.clockLabel, ui.characterCount, ui.keysPerSecond,
                          ui.keysPerMinute})
        label->setForegroundRole(QPalette::WindowText);
    QPalette teal = ui.compositionCaption->palette();
    teal.setColor(QPalette::WindowText, QColor(0, 128, 128));
    ui.compositionCaption->setPalette(teal);
}

// Every control without a font of its own has the window's.
void setUpFonts(Ui::MainWindow &ui)
{
    using Fonts::Family;
    ui.compositionBox->setFont(Fonts::font(Family::MsPGothic, 16));
    ui.textLine->setFont(Fonts::font(Family::MsPGothic, 15));
    ui.kaomojiList->setFont(Fonts::font(Family::MsPGothic, 15));
    ui.phraseList->setFont(Fonts::font(Family::MsPGothic, 15));
    ui.compositionCaption->setFont(Fonts::font(Family::MsMincho, 15));
    ui.clockLabel->setFont(Fonts::font(Family::MsMincho, 15, true));
}

void setUpImages(Ui::MainWindow &ui)
{
    // The tool image that each tool button shows.
    const std::pair<QToolButton *, int> images[] = {
        {ui.clearButton, 0},   {ui.undoButton, 2},       {ui.kaomojiButton, 1},
        {ui.paletteButton, 3}, {ui.insertTextButton, 4}, {ui.phraseButton, 5},
    };
    for (const auto &[button, index] : images)
        button->setIcon(Images::toolImage(index));
    ui.copyButton->setIcon(Images::copyGlyph());
}

void setUpWindow(QMainWindow *window, Ui::MainWindow &ui)
{
    window->setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                           | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint
                           | Qt::WindowCloseButtonHint | Qt::WindowStaysOnTopHint);
    window->centralWidget()->setFixedSize(316, 211);
    window->layout()->setSizeConstraint(QLayout::SetFixedSize);
    window->setWindowIcon(Images::programIcon());
    // A desktop's global menu would take the menu out of the small window beside the chat.
    window->menuBar()->setNativeMenuBar(false);
    WindowPlacement::centreOnFirstShow(window);
    setUpColours(window, ui);
    setUpFonts(ui);
    SmallTextBox::showWholeLines(ui.compositionBox, 3);
    SmallTextBox::keepThumbMovable(ui.compositionBox);
    ui.toolBar->setContentsMargins(3, 3, 3, 3);
    setUpImages(ui);
    AccessibleNames::give(ui);
    for (QComboBox *list : {ui.kaomojiList, ui.phraseList}) {
        DropDownList::setUp(list);
        TypingLimit::limitBytes(list->lineEdit(), 255);
    }
    InputMethod::openOnFocusIn(ui.compositionBox);
    InputMethod::openOnFocusIn(ui.textLine);

    HintFilter::install();
    HintFilter::setShowHint(window, false);
    HintFilter::setShowHint(ui.toolBar, true);
    HintFilter::setShowHint(ui.copyButton, true);

    ui.compositionBox->setFocus();
}

// The window's font is set before its controls are made: they are laid out in it at once,
// and no text is laid out in a font that the window never shows.
CappedTextEdit *buildLayout(QMainWindow *window, Ui::MainWindow &ui)
{
    window->setFont(Fonts::font(Fonts::Family::MsPGothic, 12));
    ui.setupUi(window);
    setUpWindow(window, ui);
    return ui.compositionBox;
}

} // namespace

MainWindow::MainWindow(QWidget *parent)
    : QMainWindow(parent)
    , m_ui(std::make_unique<Ui::MainWindow>())
    // The composition and the commands need the controls, so the window is built first.
    , m_composition(buildLayout(this, *m_ui))
    , m_compositionCommands(*m_ui, m_composition)
    , m_listCommands(*m_ui, m_composition, this)
    , m_meterDisplay(*m_ui, m_composition, this)
    , m_fileCommands(*m_ui, m_composition, this)
    , m_paletteCommands(*m_ui, m_composition, this)
    , m_helpCommands(*m_ui)
{
}

MainWindow::~MainWindow() = default;

void MainWindow::start()
{
    // A failing step is reported and start-up goes on: a bad list file must not cost the
    // other list nor the meter.
    runGuarded([this] { m_listCommands.loadLists(); });
    runGuarded([this] { m_meterDisplay.start(); });
}

void MainWindow::bringBack(const QByteArray &startupId)
{
    // A dialog that waits for an answer keeps the focus from the window behind it.
    QWidget *modal = QApplication::activeModalWidget();
    if (isMinimized())
        setWindowState(windowState() & ~Qt::WindowMinimized);
    if (modal && modal != this) {
        WindowActivation::bringForward(modal, startupId);
        return;
    }
    WindowActivation::bringForward(this, startupId);
    m_ui->compositionBox->setFocus(Qt::ActiveWindowFocusReason);
}

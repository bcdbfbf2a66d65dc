/*
 * Builds the about dialog from its generated form, then restyles it in code. The window and its
 * two read-only address fields share the button-face colour, so the fields read as plain text on
 * the window. Fonts and label widths are set in that order. The dialog frees itself when closed. A
 * click on the support address field hands that field's text to Shell::open.
 */
#include "about/AboutWindow.h"

#include "about/SupportHomePage.h"
#include "desktop/Fonts.h"
#include "desktop/Shell.h"
#include "desktop/windows/ModalDialog.h"
#include "desktop/windows/TopLevelWindows.h"
#include "ui_AboutWindow.h"
#include "widgets/events/ClickHook.h"
#include "widgets/events/CloseAction.h"
#include "widgets/events/HintFilter.h"

namespace {

// Labels take the width of their text and keep the height of the layout.
void sizeToText(QLabel *label)
{
    // The width comes from sizeHint, which is measured in the label's current font, so each call
    // must follow that label's setFont; the height stays as the form set it.
    label->resize(label->sizeHint().width(), label->height());
}

// Read-only fields that read as lines of text on the window.
void showAsText(QLineEdit *field)
{
    QPalette palette = field->palette();
    // The base colour is swapped for the Button colour that setUpWindow also gives the window, so
    // the field's box blends into the window.
    palette.setColor(QPalette::Base, palette.color(QPalette::Button));
    field->setPalette(palette);
}

} // namespace

AboutWindow::AboutWindow()
    : m_ui(std::make_unique<Ui::AboutWindow>())
{
    m_ui->setupUi(this);
    setUpWindow();
    onClose(this, freeOnClose);
    // The hook reads the field when it is clicked, not now, so the text set in setUpWindow is the
    // one opened.
    ClickHook::install(m_ui->supportAddress, [this] { openSupportPage(); });
}

AboutWindow::~AboutWindow() = default;

void AboutWindow::setUpWindow()
{
    TopLevelWindows::makeSecondary(this);
    ModalDialog::setUp(this, QSize(289, 122));

    QPalette windowPalette = palette();
    windowPalette.setColor(QPalette::Window, windowPalette.color(QPalette::Button));
    setPalette(windowPalette);
    setFont(Fonts::font(Fonts::Family::MsPGothic, 12));

    m_ui->productName->setFont(Fonts::font(Fonts::Family::TimesNewRoman, 24, true));
    m_ui->version->setFont(Fonts::font(Fonts::Family::TimesNewRoman, 15, true));
    for (QLabel *label : {m_ui->productName, m_ui->version}) {
        QPalette black = label->palette();
        black.setColor(QPalette::WindowText, Qt::black);
        label->setPalette(black);
    }
    // These come after the fonts above; moved before them, productName would be sized for the
    // form's font and cut or padded.
    sizeToText(m_ui->productName);
    sizeToText(m_ui->freewareNotice);
    sizeToText(m_ui->notice);

    m_ui->supportAddress->setText(QString::fromLatin1(kSupportHomePage));
    m_ui->supportAddress->setFont(Fonts::font(Fonts::Family::MsMincho, 13));
    m_ui->contactAddress->setFont(Fonts::font(Fonts::Family::MsMincho, 12));
    showAsText(m_ui->supportAddress);
    showAsText(m_ui->contactAddress);

    // Only the address shows its hint, by the rules of every window of the program.
    HintFilter::install();
    HintFilter::setShowHint(m_ui->supportAddress, true);
}

void AboutWindow::openSupportPage()
{
    // The field is read-only, so this is the kSupportHomePage text that setUpWindow put there.
    Shell::open(m_ui->supportAddress->text());
}

/*
 * Tests the About window: where each label and read-only field sits, what text it shows, that the
 * two address fields refuse edits and stay out of the Tab order, and that the support address is
 * handed over on each click or menu command. init builds and shows a fresh window before every
 * test row, and cleanup removes the https handler, the window and any main window, in that order.
 * Each data function feeds rows to the test of the same name, and failingOpenReportsNothing reuses
 * the two rows of opensTheAddressEveryTime.
 */
#include "TestSupport.h"
#include "about/AboutWindow.h"
#include "about/SupportHomePage.h"
#include "main_window/MainWindow.h"
#include "ui_AboutWindow.h"
#include "ui_MainWindow.h"

#include <QApplication>
#include <QDesktopServices>
#include <QRegularExpression>
#include <QTest>
#include <QUrl>

#include <memory>

using namespace TestSupport;

namespace {

const QString kAddress = QStringLiteral("https://www.morvela.example.org/support/");
const QString kMail = QStringLiteral("help@morvela.example.org");

// Stands in for the browser: records every address the program hands over.
class Browser final : public QObject
{
    Q_OBJECT

public:
    // Grows by one for each address handed over; init clears it, so opensTheAddressEveryTime can
    // compare its size with the click count.
    QList<QUrl> opened;

public slots:
    // setUrlHandler calls this slot by the name "open", so renaming it or changing its argument
    // breaks the handler.
    void open(const QUrl &url) { opened.append(url); }
};

} // namespace

class tst_About : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void geometry_data();
    void geometry();
    void texts_data();
    void texts();
    void fieldsAreReadOnlyAndOutOfTabOrder_data();
    void fieldsAreReadOnlyAndOutOfTabOrder();

    void opensTheAddressEveryTime_data();
    void opensTheAddressEveryTime();
    void failingOpenReportsNothing_data();
    void failingOpenReportsNothing();

private:
    void open(const QString &how);

    // Rebuilt in init for every row; geometry and texts find its controls by object name.
    std::unique_ptr<AboutWindow> m_window;
    // Created only when a row opens the support page through the menu item, then reused for the
    // rest of that row and deleted in cleanup.
    MainWindow *m_main = nullptr;
    // Lives as long as the test object, but is registered as the https handler only inside
    // opensTheAddressEveryTime.
    Browser m_browser;
};

void tst_About::init()
{
    m_window = std::make_unique<AboutWindow>();
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    // Drops the addresses recorded in earlier rows, so counting starts at zero.
    m_browser.opened.clear();
}

void tst_About::cleanup()
{
    // Without this, rows after opensTheAddressEveryTime would still hand addresses to the
    // recording browser instead of the platform.
    QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
    m_window.reset();
    delete m_main;
    // Back to null, so the next row's menu route creates a fresh main window.
    m_main = nullptr;
}

void tst_About::geometry_data()
{
    // A width of 0: the label takes the width of its text.
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("place");
    QTest::newRow("productName") << "productName" << QRect(16, 8, 0, 26);
    QTest::newRow("version") << "version" << QRect(208, 16, 46, 17);
    QTest::newRow("freewareNotice") << "freewareNotice" << QRect(16, 48, 0, 12);
    QTest::newRow("supportAddress") << "supportAddress" << QRect(8, 72, 281, 16);
    QTest::newRow("contactAddress") << "contactAddress" << QRect(128, 88, 161, 14);
    QTest::newRow("notice") << "notice" << QRect(144, 104, 0, 12);
}

void tst_About::geometry()
{
    QFETCH(QString, name);
    QFETCH(QRect, place);
    QWidget *widget = controlNamed(m_window.get(), name);
    QVERIFY(widget);
    QCOMPARE(widget->parentWidget(), m_window.get());
    QCOMPARE(widget->pos(), place.topLeft());
    QCOMPARE(widget->height(), place.height());
    // Rows of width 0 skip this check; the text-fits check below still bounds them.
    if (place.width() > 0)
        QCOMPARE(widget->width(), place.width());
    // Whatever the fonts, every text is whole and inside the window.
    const auto *label = qobject_cast<QLabel *>(widget);
    // A control that is not a label is one of the address fields, read as a line edit.
    const QString text = label ? label->text() : qobject_cast<QLineEdit *>(widget)->text();
    // A line edit gets four pixels of room beyond its text's advance; a label gets none.
    const int margins = label ? 0 : 4;
    // The message prints the measured advance, so a failing font shows how wide its text came out.
    QVERIFY2(widget->fontMetrics().horizontalAdvance(text) + margins <= widget->width(),
             qPrintable(QString::number(widget->fontMetrics().horizontalAdvance(text))));
    // Both rectangles are in the window's coordinates, since the parent was checked to be the
    // window itself.
    QVERIFY(m_window->rect().contains(widget->geometry()));
}

void tst_About::texts_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("text");
    QTest::newRow("productName") << "productName"
                                 << "Morvela";
    QTest::newRow("version") << "version"
                             << "ver 1.4";
    QTest::newRow("freewareNotice") << "freewareNotice"
                                    << "このソフトはフリーソフトです。";
    QTest::newRow("supportAddress") << "supportAddress" << kAddress;
    QTest::newRow("contactAddress") << "contactAddress" << kMail;
    QTest::newRow("notice") << "notice"
                            << "© 2026 Morvela";
}

void tst_About::texts()
{
    QFETCH(QString, name);
    QFETCH(QString, text);
    QWidget *widget = controlNamed(m_window.get(), name);
    QVERIFY(widget);
    if (auto *label = qobject_cast<QLabel *>(widget)) {
        QCOMPARE(label->text(), text);
        // Plain text makes the label show its characters as they are, never as markup.
        QCOMPARE(label->textFormat(), Qt::PlainText);
    } else {
        QCOMPARE(qobject_cast<QLineEdit *>(widget)->text(), text);
    }
}

void tst_About::fieldsAreReadOnlyAndOutOfTabOrder_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("hint");
    QTest::addColumn<int>("cursor");
    QTest::newRow("address") << "supportAddress"
                             << "クリックするとホームページへ" << int(Qt::PointingHandCursor);
    QTest::newRow("e-mail") << "contactAddress"
                            << "" << int(Qt::ArrowCursor);
}

void tst_About::fieldsAreReadOnlyAndOutOfTabOrder()
{
    QFETCH(QString, name);
    QFETCH(QString, hint);
    QFETCH(int, cursor);
    auto *field = qobject_cast<QLineEdit *>(controlNamed(m_window.get(), name));
    QVERIFY(field);
    QVERIFY(field->isReadOnly());
    QVERIFY(!field->hasFrame());
    QCOMPARE(field->toolTip(), hint);
    QCOMPARE(int(field->cursor().shape()), cursor);
    // The TabFocus bit must be clear, so Tab and Shift+Tab pass the field by.
    QVERIFY(!(field->focusPolicy() & Qt::TabFocus));

    const QString before = field->text();
    // A non-empty clipboard, so a paste that got through would change the text.
    setClipboardText(QStringLiteral("pasted"));
    field->setFocus();
    QTest::keyClicks(field, QStringLiteral("xy"));
    QTest::keyClick(field, Qt::Key_Backspace);
    QTest::keyClick(field, Qt::Key_Delete);
    QTest::keyClick(field, Qt::Key_V, Qt::ControlModifier);
    QTest::keyClick(field, Qt::Key_X, Qt::ControlModifier);
    // Typing, both deletions, paste and cut must all leave the text as it was.
    QCOMPARE(field->text(), before);
}

// Opens the support page the way the row names: a click on the address field, or, for any other
// string, the main window's support page action.
void tst_About::open(const QString &how)
{
    if (how == QLatin1String("address click")) {
        QTest::mouseClick(m_window->controls().supportAddress, Qt::LeftButton);
    } else {
        // Made once per row and reused by the later rounds of the loop.
        if (!m_main)
            m_main = showMainWindow();
        m_main->controls().supportPageAction->trigger();
    }
}

void tst_About::opensTheAddressEveryTime_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("address click") << "address click";
    QTest::newRow("menu item") << "menu item";
}

void tst_About::opensTheAddressEveryTime()
{
    QFETCH(QString, how);
    ErrorBoxRecorder box;
    QDesktopServices::setUrlHandler(QStringLiteral("https"), &m_browser, "open");
    // sizeof minus one is the length of a string literal without its terminating null; for a
    // five-character literal, sizeof gives 6.
    QCOMPARE(qsizetype(sizeof(kSupportHomePage) - 1), kAddress.size());

    // Three rounds show that every click opens the address again, not only the first: after round
    // 2 the list must hold exactly 2 entries.
    for (int click = 1; click <= 3; ++click) {
        open(how);
        QCOMPARE(m_browser.opened.size(), click);
        QCOMPARE(m_browser.opened.last(), QUrl(kAddress));
        QVERIFY(m_window->isVisible());
    }
    // The recorder gathers every error box shown while it lives.
    QVERIFY(box.texts.isEmpty());
}

void tst_About::failingOpenReportsNothing_data()
{
    // The same two rows, click and menu item.
    opensTheAddressEveryTime_data();
}

void tst_About::failingOpenReportsNothing()
{
    QFETCH(QString, how);
    ErrorBoxRecorder box;
    // Without a handler the offscreen platform has no browser to hand the address to.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("openUrl")));
    open(how);
    QVERIFY(box.texts.isEmpty());
    QVERIFY(m_window->isVisible());
    // A failed open leaves the address field's text unchanged.
    QCOMPARE(m_window->controls().supportAddress->text(), kAddress);
}

QTEST_MAIN(tst_About)
#include "tst_about.moc"

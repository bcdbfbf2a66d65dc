/*
 * Shared helpers for the widget tests. OrdinaryUser and ErrorBoxRecorder are scoped guards: each
 * constructor changes state that other code reads, and each destructor puts it back, so they must
 * live only for the stretch of a test that needs them. The window helpers go through a real
 * MainWindow: showMainWindow creates and shows it, and openPalette and setComposition then act on
 * that window. The image helpers measure rows of ink in pixels, and textOfLength builds long text
 * of an exact size.
 */
#include "TestSupport.h"

#include "core/text/CodePage.h"
#include "main_window/MainWindow.h"
#include "palette/SymbolPalette.h"
#include "ui_MainWindow.h"
#include "widgets/dialogs/ErrorBox.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QPainter>
#include <QScreen>
#include <QTest>

#include <sys/fsuid.h>

namespace TestSupport {

namespace {

constexpr uid_t kNobody = 65534;

} // namespace

OrdinaryUser::OrdinaryUser()
{
    // Only the file-system ids change, so only access checks on files see kNobody; the real and
    // effective ids stay as they were.
    setfsgid(kNobody);
    setfsuid(kNobody);
}

OrdinaryUser::~OrdinaryUser()
{
    // Sets the ids back to 0 whatever they were before construction, in the reverse order of the
    // constructor.
    setfsuid(0);
    setfsgid(0);
}

ErrorBoxRecorder::ErrorBoxRecorder()
{
    // The lambda captures this, so the recorder must outlive any error shown while it is
    // installed. Each shown text is appended in the order shown.
    ErrorBox::setPresenter([this](const QString &text) { texts.append(text); });
}

ErrorBoxRecorder::~ErrorBoxRecorder()
{
    // An empty presenter goes back to ErrorBox, so the lambda that points at this recorder is no
    // longer reachable once the recorder is gone.
    ErrorBox::setPresenter({});
}

QStringList entriesOf(const QComboBox *list)
{
    QStringList entries;
    // Index order, so a combo box with no items gives an empty list.
    for (int i = 0; i < list->count(); ++i)
        entries.append(list->itemText(i));
    return entries;
}

QByteArray cp932File(const QStringList &entries)
{
    QByteArray bytes;
    // Every entry, the last included, gets CR LF after it. For {"a", "b"} the result is
    // "a\r\nb\r\n".
    for (const QString &entry : entries)
        bytes += *CodePage::encodeCp932(entry) + "\r\n";
    return bytes;
}

QString clipboardText()
{
    return QGuiApplication::clipboard()->text();
}

void setClipboardText(const QString &text)
{
    QGuiApplication::clipboard()->setText(text);
}

void verifyHelpWindowFrame(QWidget *helpWindow, QSize client)
{
    // size() is the client area without the frame, so client is compared directly. A failed
    // QCOMPARE or QVERIFY returns from this helper only; the calling test goes on running.
    QCOMPARE(helpWindow->size(), client);
    // A minimum equal to the maximum is how a fixed size shows.
    QCOMPARE(helpWindow->minimumSize(), helpWindow->maximumSize());
    const Qt::WindowFlags flags = helpWindow->windowFlags();
    QCOMPARE(flags & Qt::WindowType_Mask, Qt::Dialog);
    QVERIFY(flags.testFlag(Qt::WindowCloseButtonHint));
    QVERIFY(!flags.testFlag(Qt::WindowMinimizeButtonHint));
    QVERIFY(!flags.testFlag(Qt::WindowMaximizeButtonHint));
    QVERIFY(!flags.testFlag(Qt::WindowContextHelpButtonHint));
    QVERIFY(!flags.testFlag(Qt::WindowStaysOnTopHint));
    QVERIFY(!helpWindow->parent());
    QVERIFY(!helpWindow->testAttribute(Qt::WA_QuitOnClose));
    const QPoint centre = QGuiApplication::primaryScreen()->availableGeometry().center();
    // The frame's centre may sit up to 4 pixels from the screen's centre, counted as |dx| + |dy|,
    // which leaves room for rounding when a size is odd.
    QVERIFY2((helpWindow->frameGeometry().center() - centre).manhattanLength() <= 4,
             qPrintable(QStringLiteral("window at %1,%2")
                            .arg(helpWindow->frameGeometry().center().x())
                            .arg(helpWindow->frameGeometry().center().y())));
}

QPair<int, int> inkRows(const QImage &image)
{
    int first = -1;
    int last = -1;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            // One pixel with lightness below 160 (on Qt's 0 to 255 scale) marks the row, so the
            // inner loop stops at the first one. last is set on every marked row and so ends on
            // the lowest. Ink on rows 5 to 12 gives {5, 12}.
            if (image.pixelColor(x, y).lightness() < 160) {
                if (first < 0)
                    first = y;
                last = y;
                break;
            }
        }
    }
    return {first, last};
}

QPair<int, int> inkRowsOf(const QString &text, const QFont &font)
{
    const QFontMetrics metrics(font);
    // A 10-pixel margin on each side, and a height of four lines with the baseline at two, keep
    // ascent and descent well inside the canvas.
    QImage canvas(metrics.horizontalAdvance(text) + 20, 4 * metrics.height(), QImage::Format_RGB32);
    canvas.fill(Qt::white);
    QPainter painter(&canvas);
    painter.setFont(font);
    painter.setPen(Qt::black);
    // The baseline sits at y = 2 × height. With a height of 20, ink on rows 28 to 44 comes back as
    // {-12, 4}: negative above the baseline, positive below it.
    painter.drawText(QPoint(10, 2 * metrics.height()), text);
    painter.end();
    const QPair<int, int> rows = inkRows(canvas);
    // From the baseline.
    return {rows.first - 2 * metrics.height(), rows.second - 2 * metrics.height()};
}

MainWindow *showMainWindow()
{
    // The window has no parent, so the caller owns it and must delete it.
    auto *window = new MainWindow;
    window->start();
    window->show();
    // A window that is not exposed only warns; the test itself does not fail here.
    if (!QTest::qWaitForWindowExposed(window))
        qWarning("main window not exposed");
    window->activateWindow();
    return window;
}

SymbolPalette *openPalette(MainWindow *window)
{
    const auto palettes = [] {
        QList<SymbolPalette *> found;
        for (QWidget *widget : QApplication::topLevelWidgets()) {
            if (auto *palette = qobject_cast<SymbolPalette *>(widget))
                found.append(palette);
        }
        return found;
    };
    // The snapshot taken before the click means a palette already open does not count as the new
    // one.
    const QList<SymbolPalette *> before = palettes();
    QTest::mouseClick(window->controls().paletteButton, Qt::LeftButton);
    for (SymbolPalette *palette : palettes()) {
        if (!before.contains(palette)) {
            if (!QTest::qWaitForWindowExposed(palette))
                qWarning("palette not exposed");
            return palette;
        }
    }
    return nullptr;
}

QString textOfLength(qsizetype length)
{
    // Each line is 100 UTF-16 units: 98 letters plus CR LF.
    const QString line = QString(98, QLatin1Char('a')) + QStringLiteral("\r\n");
    // One more repeat than length / 100 always reaches length. For 250 that is 3 lines, 300 units,
    // cut back to 250.
    QString text = line.repeated(length / line.size() + 1);
    text.truncate(length);
    // A CR cut from its LF would be a line break of its own.
    if (text.endsWith(QLatin1Char('\r')))
        text.back() = QLatin1Char('z');
    return text;
}

void setUndoText(Composition &composition, const QString &text)
{
    CompositionBox &box = composition.box();
    box.selectAll();
    box.replaceSelection(text);
    // The snapshot must come while the box holds text; the box is cleared only after it.
    composition.takeSnapshot();
    box.selectAll();
    box.replaceSelection(QString());
}

void setComposition(MainWindow *window, const QString &text, int start, int length)
{
    window->compositionBox().replaceWholeIfChanged(text);
    CappedTextEdit *box = window->compositionBox().widget();
    QTextCursor cursor = box->textCursor();
    // The anchor goes to start and the position to start + length, so both ends must lie within
    // text.
    cursor.setPosition(start);
    cursor.setPosition(start + length, QTextCursor::KeepAnchor);
    box->setTextCursor(cursor);
}

QWidget *controlNamed(QWidget *window, const QString &name)
{
    // findChild searches only descendants and never returns window itself, so the window's own
    // name is checked first.
    if (name == window->objectName())
        return window;
    auto *control = window->findChild<QWidget *>(name);
    if (!control)
        qWarning("no control %s", qPrintable(name));
    return control;
}

} // namespace TestSupport

#include "TestSupport.h"
#include "desktop/windows/WindowPlacement.h"
#include "main_window/MainWindow.h"
#include "palette/SymbolPalette.h"
#include "resources/Images.h"
#include "ui_MainWindow.h"
#include "widgets/dialogs/ErrorBox.h"

#include <QApplication>
#include <QFile>
#include <QScreen>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QWindow>

#include <functional>

using namespace TestSupport;

// On a screen of 800 × 600, run once at scale 1 and once at scale 2 (QT_SCALE_FACTOR): every
// window of the program opens where it belongs and wholly on the screen, and the images are
// the pixel art enlarged by whole pixels.
class tst_SmallScreen : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void mainWindowCentred();
    void mainWindowCentredAfterALateWindowManager();
    void everyWindowOpensOnTheScreen_data();
    void everyWindowOpensOnTheScreen();
    void paletteKeepsItsPlaceWhereItFits();
    void imagesAreTheArtEnlargedByWholePixels_data();
    void imagesAreTheArtEnlargedByWholePixels();

private:
    QRect screenArea() const { return m_window->screen()->geometry(); }
    // The frame of the modal window that command opens, taken once it has settled; the
    // window is closed then.
    QRect frameOfModal(const std::function<void()> &command);

    MainWindow *m_window = nullptr;
};

namespace {

bool onScreen(const QRect &frame, const QRect &screen)
{
    return screen.contains(frame);
}

QString describe(const QRect &frame, const QRect &screen)
{
    return QStringLiteral("frame %1,%2 %3x%4 on screen %5x%6")
        .arg(frame.x())
        .arg(frame.y())
        .arg(frame.width())
        .arg(frame.height())
        .arg(screen.width())
        .arg(screen.height());
}

// The art's colours; the fully transparent pixels count as one.
QSet<QRgb> coloursOf(const QImage &image)
{
    QSet<QRgb> colours;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QRgb pixel = image.pixel(x, y);
            colours.insert(qAlpha(pixel) == 0 ? 0 : pixel);
        }
    }
    return colours;
}

// Whether picture holds art enlarged scale times with its top-left corner at place; only
// the art's opaque pixels are compared, the others show the ground.
bool holdsAt(const QImage &picture, const QImage &art, int scale, QPoint place)
{
    for (int y = 0; y < art.height() * scale; ++y) {
        for (int x = 0; x < art.width() * scale; ++x) {
            const QRgb pixel = art.pixel(x / scale, y / scale);
            if (qAlpha(pixel) == 255 && picture.pixel(place + QPoint(x, y)) != pixel)
                return false;
        }
    }
    return true;
}

bool holds(const QImage &picture, const QImage &art, int scale)
{
    for (int y = 0; y + art.height() * scale <= picture.height(); ++y) {
        for (int x = 0; x + art.width() * scale <= picture.width(); ++x) {
            if (holdsAt(picture, art, scale, QPoint(x, y)))
                return true;
        }
    }
    return false;
}

} // namespace

void tst_SmallScreen::init()
{
    m_window = showMainWindow();
}

void tst_SmallScreen::cleanup()
{
    for (QWidget *window : QApplication::topLevelWidgets()) {
        if (qobject_cast<SymbolPalette *>(window))
            delete window;
    }
    delete m_window;
    m_window = nullptr;
}

void tst_SmallScreen::mainWindowCentred()
{
    const QRect frame = m_window->frameGeometry();
    QCOMPARE(frame.topLeft(), WindowPlacement::centred(screenArea(), frame.size()));
    QVERIFY2(onScreen(frame, screenArea()), qPrintable(describe(frame, screenArea())));
}

// A window manager that places the new window on its own, with its top-left corner at the
// screen's centre, after the window has been shown.
void tst_SmallScreen::mainWindowCentredAfterALateWindowManager()
{
    m_window->windowHandle()->setFramePosition(screenArea().center());
    QTRY_COMPARE(m_window->frameGeometry().topLeft(),
                 WindowPlacement::centred(screenArea(), m_window->frameGeometry().size()));
}

QRect tst_SmallScreen::frameOfModal(const std::function<void()> &command)
{
    QRect frame;
    int settled = 0;
    QTimer poll;
    poll.setInterval(20);
    connect(&poll, &QTimer::timeout, [&] {
        QWidget *modal = QApplication::activeModalWidget();
        if (!modal || !modal->windowHandle() || !modal->windowHandle()->isExposed())
            return;
        // Placed at its first exposure, and again as the window system tells of its frame.
        if (++settled < 5)
            return;
        frame = modal->frameGeometry();
        modal->close();
    });
    poll.start();
    command();
    return frame;
}

void tst_SmallScreen::everyWindowOpensOnTheScreen_data()
{
    QTest::addColumn<QString>("window");
    for (const char *window : {"palette", "about", "usage", "open dialog", "save dialog", "error"})
        QTest::newRow(window) << QString::fromLatin1(window);
}

void tst_SmallScreen::everyWindowOpensOnTheScreen()
{
    QFETCH(QString, window);
    QRect frame;
    if (window == QLatin1String("palette")) {
        SymbolPalette *palette = openPalette(m_window);
        QVERIFY(palette);
        QTest::qWait(100);
        frame = palette->frameGeometry();
    } else if (window == QLatin1String("about")) {
        frame = frameOfModal([this] { m_window->helpCommands().showAbout(); });
    } else if (window == QLatin1String("usage")) {
        frame = frameOfModal([this] { m_window->helpCommands().showUsage(); });
    } else if (window == QLatin1String("open dialog")) {
        frame = frameOfModal([this] { m_window->fileCommands().openDialog().exec(); });
    } else if (window == QLatin1String("save dialog")) {
        frame = frameOfModal([this] { m_window->fileCommands().saveDialog().exec(); });
    } else {
        ErrorBox::setPresenter({});
        frame = frameOfModal([] { ErrorBox::show(QStringLiteral("ﾌｧｲﾙ a.txt は開けません")); });
    }
    QVERIFY(!frame.isNull());
    QVERIFY2(onScreen(frame, screenArea()), qPrintable(describe(frame, screenArea())));
}

void tst_SmallScreen::paletteKeepsItsPlaceWhereItFits()
{
    SymbolPalette *palette = openPalette(m_window);
    QVERIFY(palette);
    const QRect frame = palette->frameGeometry();
    const QRect wanted(QPoint(183, 202), frame.size());
    QCOMPARE(frame.topLeft(), WindowPlacement::within(screenArea(), wanted));
    if (screenArea().contains(wanted))
        QCOMPARE(frame.topLeft(), QPoint(183, 202));
}

void tst_SmallScreen::imagesAreTheArtEnlargedByWholePixels_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("art");
    QTest::newRow("clear") << "clearButton" << MORVELA_ART_DIR "/Clear.xpm";
    QTest::newRow("kaomoji") << "kaomojiButton" << MORVELA_ART_DIR "/Kaomoji.xpm";
    QTest::newRow("undo") << "undoButton" << MORVELA_ART_DIR "/Undo.xpm";
    QTest::newRow("symbols") << "paletteButton" << MORVELA_ART_DIR "/Symbols.xpm";
    QTest::newRow("insert text") << "insertTextButton" << MORVELA_ART_DIR "/InsertText.xpm";
    QTest::newRow("phrase") << "phraseButton" << MORVELA_ART_DIR "/Phrase.xpm";
}

void tst_SmallScreen::imagesAreTheArtEnlargedByWholePixels()
{
    QFETCH(QString, button);
    QFETCH(QString, art);
    auto *tool = m_window->findChild<QToolButton *>(button);
    QVERIFY(tool);
    const QImage picture = QImage(art).convertToFormat(QImage::Format_ARGB32);
    const qreal ratio = tool->devicePixelRatioF();
    const int scale = qRound(ratio);
    QCOMPARE(ratio, qreal(scale));

    // What the button draws its image from: no colour the art does not have, so no pixel
    // smoothed between two of them or between the art and its ground.
    const QImage drawn = tool->icon()
                             .pixmap(tool->iconSize(), ratio)
                             .toImage()
                             .convertToFormat(QImage::Format_ARGB32);
    QCOMPARE(drawn.size(), picture.size() * scale);
    const QSet<QRgb> artColours = coloursOf(picture);
    for (const QRgb colour : coloursOf(drawn))
        QVERIFY2(artColours.contains(colour), qPrintable(QString::number(colour, 16)));

    // And the button on the screen shows the art whole, each pixel as a square of scale.
    const QImage shown = tool->grab().toImage().convertToFormat(QImage::Format_ARGB32);
    QVERIFY(holds(shown, picture, scale));
}

// The screen is 800 × 600, with the frames that the offscreen platform draws.
int main(int argc, char *argv[])
{
    QTemporaryDir folder;
    const QString configuration = folder.filePath(QStringLiteral("screen.json"));
    QFile file(configuration);
    if (!file.open(QIODevice::WriteOnly)
        || file.write(R"({"windowFrameMargins": true, "screens": [{"name": "small",
            "x": 0, "y": 0, "width": 800, "height": 600, "logicalDpi": 96,
            "logicalBaseDpi": 96, "dpr": 1}]})")
            < 0)
        return 1;
    file.close();
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + QFile::encodeName(configuration));
    QApplication application(argc, argv);
    tst_SmallScreen test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_smallscreen.moc"

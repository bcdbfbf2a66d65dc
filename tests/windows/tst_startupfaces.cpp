#include "desktop/Fonts.h"
#include "main_window/MainWindow.h"

#include <QApplication>
#include <QFile>
#include <QFontInfo>
#include <QRegularExpression>
#include <QSet>
#include <QTest>

// The main window, started as the program starts it, reads the faces its layout shows and
// no other: every face is a file read and parsed at every start.
class tst_StartUpFaces : public QObject
{
    Q_OBJECT

private slots:
    void windowReadsTheLayoutsTwoFaces();
};

namespace {

// The font files this process has mapped: a face that was read stays mapped.
QSet<QString> mappedFontFiles()
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    if (!maps.open(QIODevice::ReadOnly))
        return {};
    static const QRegularExpression fontFile(QStringLiteral(R"((/\S+\.(ttf|otf|ttc|pfb))$)"),
                                             QRegularExpression::MultilineOption);
    QSet<QString> files;
    for (const QRegularExpressionMatch &match :
         fontFile.globalMatch(QString::fromUtf8(maps.readAll())))
        files.insert(match.captured(1));
    return files;
}

} // namespace

void tst_StartUpFaces::windowReadsTheLayoutsTwoFaces()
{
    QVERIFY(mappedFontFiles().isEmpty());
    Fonts::makeGothicTheDefault();
    // The default font takes the Gothic and keeps the desktop's size.
    QCOMPARE(QApplication::font().family(), Fonts::font(Fonts::Family::MsPGothic, 12).family());
    MainWindow window;
    window.start();
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QCoreApplication::processEvents();

    const QStringList files = mappedFontFiles().values();
    QVERIFY2(files.size() == 2, qPrintable(files.join(QLatin1Char(' '))));
}

QTEST_MAIN(tst_StartUpFaces)
#include "tst_startupfaces.moc"

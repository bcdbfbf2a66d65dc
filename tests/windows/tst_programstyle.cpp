#include "main_window/MainWindow.h"
#include "main_window/ProgramStyle.h"
#include "ui_MainWindow.h"

#include <QApplication>
#include <QFile>
#include <QMenuBar>
#include <QTest>
#include <QToolButton>

// The program's style is the desktop's, less the image plugins that the menu bar's arrow
// would load at every start.
class tst_ProgramStyle : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void windowLoadsNoImagePlugin();
    void menuBarArrowIsTheProgramsArt();
};

void tst_ProgramStyle::initTestCase()
{
    ProgramStyle::install();
}

void tst_ProgramStyle::windowLoadsNoImagePlugin()
{
    MainWindow window;
    window.start();
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QFile maps(QStringLiteral("/proc/self/maps"));
    QVERIFY(maps.open(QIODevice::ReadOnly));
    const QByteArray mapped = maps.readAll();
    QVERIFY2(!mapped.contains("/imageformats/"), mapped.constData());
}

void tst_ProgramStyle::menuBarArrowIsTheProgramsArt()
{
    MainWindow window;
    const auto *more
        = window.menuBar()->findChild<QToolButton *>(QStringLiteral("qt_menubar_ext_button"));
    QVERIFY(more);
    QVERIFY(more->icon().availableSizes().contains(QSize(8, 7)));
    // Too narrow for its menus, the bar shows the button.
    window.menuBar()->setFixedWidth(40);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QTRY_VERIFY(more->isVisible());
}

QTEST_MAIN(tst_ProgramStyle)
#include "tst_programstyle.moc"

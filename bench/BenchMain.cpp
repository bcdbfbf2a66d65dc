#include "bench/BenchFigures.h"
#include "bench/BenchInputs.h"
#include "main_window/MainWindow.h"

#include <QApplication>
#include <QDir>
#include <QTest>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>

namespace {

// The child of the memory figure: the main window with the lists of directory, shown and
// painted, then gone; with oneLine, holding the largest composition in one line.
int showMainWindow(int argc, char *argv[], const char *directory, bool oneLine)
{
    QApplication application(argc, argv);
    QDir::setCurrent(QFile::decodeName(directory));
    MainWindow mainWindow;
    mainWindow.start();
    if (oneLine)
        mainWindow.compositionBox().replaceWholeIfChanged(QString(CompositionBox::kCapacity, u'a'));
    mainWindow.show();
    if (!QTest::qWaitForWindowExposed(&mainWindow))
        return 1;
    QCoreApplication::processEvents();
    // The peak of resident memory, in kilobytes, as the kernel counts it for this program.
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 1;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmHWM:"))
            std::printf("%s\n", line.mid(6).trimmed().split(' ').first().constData());
    }
    return 0;
}

} // namespace

// Runs off screen, or with --x11 on the X server of DISPLAY; the inputs go under the
// current directory.
int main(int argc, char *argv[])
{
    const bool onX = argc > 1 && std::strcmp(argv[1], "--x11") == 0;
    if (onX) {
        qputenv("QT_QPA_PLATFORM", "xcb");
        argv[1] = argv[0];
        ++argv;
        --argc;
    } else {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    if (argc >= 3 && std::strcmp(argv[1], "--memory-child") == 0)
        return showMainWindow(1, argv, argv[2], argc == 4);

    QApplication application(argc, argv);
    const QString inputs = QDir::currentPath() + QLatin1String("/inputs");
    const BenchFigures::Directories directories{inputs + QLatin1String("/empty"),
                                                inputs + QLatin1String("/lists-1000"),
                                                inputs + QLatin1String("/lists-100000")};
    QDir().mkpath(directories.empty);
    BenchInputs::writeLists(directories.small, 1'000);
    BenchInputs::writeLists(directories.large, 100'000);
    BenchFigures::setDirectories(directories);

    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

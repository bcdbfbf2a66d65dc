// The clipboard as another program gets it, on an X server: from an insertion to another
// X client holding the whole composition, read with the standard clipboard protocol by the
// usual command-line tool, xclip. Beside it, the floor: the same text put on the clipboard
// and read back by xclip alone. Run with --x11 on a (virtual) X server.
#include "bench/BenchFigures.h"
#include "main_window/MainWindow.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

// A composition of length units, lines of Japanese and ASCII with CR LF between them.
QString textOfLength(qsizetype length)
{
    const QString line = QStringLiteral("今日はよろしくお願いします (^_^) see you later!\r\n");
    QString text = line.repeated(length / line.size() + 1);
    text.truncate(length);
    if (text.endsWith(u'\r'))
        text.back() = u'z';
    return text;
}

// Runs xclip with arguments, the event loop going on meanwhile: this program serves the
// clipboard it reads. Returns what xclip wrote.
QByteArray runXclip(const QStringList &arguments, const QString &input = QString())
{
    QProcess xclip;
    if (!input.isEmpty())
        xclip.setStandardInputFile(input);
    QEventLoop loop;
    QObject::connect(&xclip, &QProcess::finished, &loop, &QEventLoop::quit);
    QObject::connect(&xclip, &QProcess::errorOccurred, &loop, &QEventLoop::quit);
    xclip.start(QStringLiteral("xclip"), arguments);
    loop.exec();
    return xclip.readAllStandardOutput();
}

QByteArray readClipboard()
{
    return runXclip(
        {QStringLiteral("-o"), QStringLiteral("-selection"), QStringLiteral("clipboard")});
}

void ClipboardToOtherClient(benchmark::State &state)
{
    const auto mainWindow = BenchFigures::shownWindow(BenchFigures::directories().empty);
    Composition &composition = mainWindow->composition();
    const QString piece = QStringLiteral("(＾ω＾)");
    const QString before = textOfLength(state.range(0) - piece.size());
    for (auto _ : state) {
        composition.box().replaceWholeIfChanged(before);
        composition.box().placeCaretKeepingView(int(composition.box().textLength()));
        QCoreApplication::processEvents();
        QElapsedTimer timer;
        timer.start();
        composition.insertAndPublish(piece);
        const QByteArray read = readClipboard();
        state.SetIterationTime(BenchFigures::secondsOf(timer));
        if (read != (before + piece).toUtf8())
            state.SkipWithError("the other client did not get the whole composition");
    }
}
BENCHMARK(ClipboardToOtherClient)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Arg(10 * 1024)
    ->Arg(CompositionBox::kCapacity)
    ->Iterations(10);

void ClipboardFloorXclip(benchmark::State &state)
{
    const QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("composition.txt"));
    const QByteArray text = textOfLength(state.range(0)).toUtf8();
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size())
        qFatal("cannot write %s", qPrintable(path));
    file.close();
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        runXclip({QStringLiteral("-i"), QStringLiteral("-selection"), QStringLiteral("clipboard")},
                 path);
        const QByteArray read = readClipboard();
        state.SetIterationTime(BenchFigures::secondsOf(timer));
        if (read != text)
            state.SkipWithError("xclip did not read back what it put");
    }
}
BENCHMARK(ClipboardFloorXclip)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Arg(10 * 1024)
    ->Arg(CompositionBox::kCapacity)
    ->Iterations(10);

} // namespace

// The composition's worst shape: its largest text in one line, with no place to break it
// (ASCII) or in Japanese. Every edit answers within a frame (16 ms); Undo and Open, which
// bring the whole text in, within 250 ms.
#include "bench/BenchFigures.h"
#include "core/composition/CompositionFile.h"
#include "main_window/MainWindow.h"
#include "ui_MainWindow.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <benchmark/benchmark.h>

namespace {

// The box's capacity, which the edits below bring the composition to or keep it at.
constexpr qsizetype kLargest = CompositionBox::kCapacity;
// Both the number of runs and the room left for them, so the keys never pass the capacity.
constexpr int kKeys = 20;

// Shape 0: ASCII letters; shape 1: hiragana.
QString oneLine(int shape, qsizetype length)
{
    return QString(length, shape == 0 ? QChar(u'a') : QChar(u'あ'));
}

// Until the box has painted what changed.
void painted(QWidget *box)
{
    // repaint paints at once; the event loop then handles anything that painting queued.
    box->repaint();
    QCoreApplication::processEvents();
}

void OneLineTypedKey(benchmark::State &state)
{
    const auto mainWindow = BenchFigures::shownWindow(BenchFigures::directories().empty);
    CompositionBox &composition = mainWindow->compositionBox();
    QPlainTextEdit *box = composition.widget();
    // Twenty units short, with the caret in the middle, so the twenty runs end exactly at the
    // capacity.
    composition.replaceWholeIfChanged(oneLine(int(state.range(0)), kLargest - kKeys));
    composition.placeCaretKeepingView(int(composition.textLength() / 2));
    box->setFocus();
    // The first paint of the long line is done before timing starts.
    painted(box->viewport());
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        QTest::keyClick(box, Qt::Key_A);
        painted(box->viewport());
        state.SetIterationTime(BenchFigures::secondsOf(timer));
    }
}
BENCHMARK(OneLineTypedKey)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Arg(0)
    ->Arg(1)
    ->Iterations(kKeys);

void OneLineInsertion(benchmark::State &state)
{
    const auto mainWindow = BenchFigures::shownWindow(BenchFigures::directories().empty);
    // Here the shape is the second Arg; the first is the length that timeInsertionInTheMiddle
    // reaches.
    const int shape = int(state.range(1));
    BenchFigures::timeInsertionInTheMiddle(
        state, *mainWindow, [shape](qsizetype length) { return oneLine(shape, length); }, true);
}
BENCHMARK(OneLineInsertion)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Args({kLargest, 0})
    ->Args({kLargest, 1})
    ->Iterations(10);

void OneLineUndo(benchmark::State &state)
{
    const auto mainWindow = BenchFigures::shownWindow(BenchFigures::directories().empty);
    Composition &composition = mainWindow->composition();
    composition.box().replaceWholeIfChanged(oneLine(int(state.range(0)), kLargest));
    // Taken once, at the full length; each run then restores the same text.
    composition.takeSnapshot();
    for (auto _ : state) {
        // Emptied and painted outside the timer, so each restore brings the whole text back into
        // an empty box.
        composition.box().replaceWholeIfChanged(QString());
        painted(composition.box().widget()->viewport());
        QElapsedTimer timer;
        timer.start();
        mainWindow->compositionCommands().restoreSnapshot();
        painted(composition.box().widget()->viewport());
        state.SetIterationTime(BenchFigures::secondsOf(timer));
    }
}
BENCHMARK(OneLineUndo)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Arg(0)
    ->Arg(1)
    ->Iterations(5);

// Open as its command does once the dialog has given the file's name.
void OneLineOpen(benchmark::State &state)
{
    // Written once, as UTF-8, before the window is built; the folder and file go when the function
    // returns.
    const QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("one-line.txt"));
    QFile file(path);
    const QByteArray bytes = oneLine(int(state.range(0)), kLargest).toUtf8();
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        qFatal("cannot write %s", qPrintable(path));
    file.close();
    const auto mainWindow = BenchFigures::shownWindow(BenchFigures::directories().empty);
    CompositionBox &box = mainWindow->compositionBox();
    for (auto _ : state) {
        box.replaceWholeIfChanged(QString());
        painted(box.widget()->viewport());
        QElapsedTimer timer;
        timer.start();
        // The read is given the capacity as its limit, as the box takes no more.
        const CompositionFile::Contents opened = CompositionFile::read(path, kLargest);
        box.replaceWhole(opened.text);
        painted(box.widget()->viewport());
        state.SetIterationTime(BenchFigures::secondsOf(timer));
    }
}
BENCHMARK(OneLineOpen)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Arg(0)
    ->Arg(1)
    ->Iterations(5);

} // namespace

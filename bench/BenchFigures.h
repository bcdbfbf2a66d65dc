#pragma once

#include <QElapsedTimer>
#include <QString>

#include <benchmark/benchmark.h>

#include <functional>
#include <memory>

class MainWindow;

// Where the benchmarks find their inputs: directories made by BenchMain before the run.
namespace BenchFigures {

struct Directories
{
    QString empty; // no list files
    QString small; // both lists 1,000 entries
    QString large; // both lists 100,000 entries
};

void setDirectories(Directories directories);
const Directories &directories();

// The main window made in directory, shown and painted.
std::unique_ptr<MainWindow> shownWindow(const QString &directory);

// insertAndPublish of a kaomoji in the middle of a composition that it brings to
// state.range(0) units, made by textOfLength; each run starts from the same composition.
// With painted, the time runs until the box has painted the change.
void timeInsertionInTheMiddle(benchmark::State &state, MainWindow &mainWindow,
                              const std::function<QString(qsizetype)> &textOfLength, bool painted);

// What the timer has measured, in seconds, as the benchmarks report their manual times.
inline double secondsOf(const QElapsedTimer &timer)
{
    return static_cast<double>(timer.nsecsElapsed()) / 1e9;
}

// The peak resident memory, in bytes, of the main window shown with the lists of
// directory, measured in a child process started from program; with oneLine, the window
// holds the largest composition in one line.
long peakMemoryOfChild(const QString &program, const QString &directory, bool oneLine);

} // namespace BenchFigures

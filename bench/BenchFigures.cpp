/*
 * Google Benchmark figures for the main window: reading a large list file, filling and opening the
 * kaomoji list, start-up, insertion, typing, the character count and peak memory. Every figure but
 * PeakMemory uses manual time: a QElapsedTimer brackets only the measured step, and secondsOf
 * reports it through SetIterationTime, so setup and reset cost nothing. g_directories must be
 * filled by setDirectories before any benchmark runs. shownWindow switches the current directory
 * before building a window, because the window finds its lists relative to it. PaintWatch turns
 * "until painted" into a wait on the event loop.
 */
#include "bench/BenchFigures.h"

#include "bench/BenchInputs.h"
#include "core/lists/ListFile.h"
#include "main_window/Composition.h"
#include "main_window/MainWindow.h"
#include "ui_MainWindow.h"
#include "widgets/lists/ListSource.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTest>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

// Shared by every benchmark here; empty strings until setDirectories is called.
BenchFigures::Directories g_directories;

// Runs the event loop until widget has been painted at least once.
class PaintWatch final : public QObject
{
public:
    explicit PaintWatch(QWidget *widget)
        : m_widget(widget)
    {
        widget->installEventFilter(this);
    }

    // Spins the event loop until the flag is set, then clears it so the same watch can wait for
    // the next paint; if the widget never paints, this never returns.
    void wait()
    {
        while (!m_painted)
            QCoreApplication::processEvents();
        m_painted = false;
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // A paint that arrived before wait was called still counts, because the flag stays set
        // until wait clears it.
        if (watched == m_widget && event->type() == QEvent::Paint)
            m_painted = true;
        // Returning false lets the paint go through to the widget, so watching does not change
        // what is drawn.
        return false;
    }

private:
    QWidget *m_widget;
    bool m_painted = false;
};

void ListFileToEntries(benchmark::State &state)
{
    // ListFile::read takes bytes, hence the path encoded with the file system's encoding.
    const QByteArray path = QFile::encodeName(g_directories.large + QLatin1String("/kao1.txt"));
    qsizetype entries = 0;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        ListFile::Reading reading = ListFile::read(path);
        entries = reading.entries.size();
        benchmark::DoNotOptimize(entries);
        state.SetIterationTime(BenchFigures::secondsOf(timer));
    }
    state.counters["bytes"] = static_cast<double>(QFileInfo(QFile::decodeName(path)).size());
    state.counters["entries"] = static_cast<double>(entries);
}
BENCHMARK(ListFileToEntries)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(30);

void KaomojiListFill(benchmark::State &state)
{
    int count = 0;
    for (auto _ : state) {
        // A fresh window each run, built over the empty directory, so the list starts with no rows
        // and the timed load fills it from nothing.
        const std::unique_ptr<MainWindow> mainWindow
            = BenchFigures::shownWindow(g_directories.empty);
        QComboBox *list = mainWindow->controls().kaomojiList;
        // Switched only after the window is built, so ListSource finds kao1.txt among the
        // 100,000-entry lists.
        QDir::setCurrent(g_directories.large);
        ListSource source(list, QStringLiteral("kao1.txt"), nullptr);
        QElapsedTimer timer;
        timer.start();
        source.load();
        // Usable: the list knows its rows and gives the last one.
        count = list->count();
        benchmark::DoNotOptimize(list->itemText(count - 1));
        state.SetIterationTime(BenchFigures::secondsOf(timer));
    }
    state.counters["entries"] = count;
}
BENCHMARK(KaomojiListFill)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

void DropDownOpen(benchmark::State &state)
{
    // Built over the large directory, so the list already holds its 100,000 rows before any run.
    const std::unique_ptr<MainWindow> mainWindow = BenchFigures::shownWindow(g_directories.large);
    QComboBox *list = mainWindow->controls().kaomojiList;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        list->showPopup();
        PaintWatch painted(list->view()->viewport());
        painted.wait();
        state.SetIterationTime(BenchFigures::secondsOf(timer));
        // Closing the popup and letting it go happen after the time is taken, so each run opens a
        // closed list.
        list->hidePopup();
        QCoreApplication::processEvents();
    }
    state.counters["entries"] = list->count();
}
BENCHMARK(DropDownOpen)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

void StartUp(benchmark::State &state)
{
    QDir::setCurrent(g_directories.small);
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        // Constructed, started and shown inside the timer, then destroyed at the end of each run.
        MainWindow mainWindow;
        mainWindow.start();
        PaintWatch painted(&mainWindow);
        mainWindow.show();
        painted.wait();
        state.SetIterationTime(BenchFigures::secondsOf(timer));
    }
}
BENCHMARK(StartUp)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

// insertAndPublish of a kaomoji in the middle of a composition that it brings to length
// units; each run starts from the same composition.
void InsertAndPublishAtLength(benchmark::State &state)
{
    const std::unique_ptr<MainWindow> mainWindow = BenchFigures::shownWindow(g_directories.empty);
    // With each Arg, the composition reaches that length once the piece is in, for example 100
    // units.
    BenchFigures::timeInsertionInTheMiddle(state, *mainWindow, &BenchInputs::composition, false);
}
BENCHMARK(InsertAndPublishAtLength)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Arg(100)
    ->Arg(10'000)
    ->Arg(CompositionBox::kCapacity)
    ->Iterations(20);

// One key typed into the composition box and painted, at a composition that the keys
// typed bring to length units: the box takes no key past its capacity.
constexpr int kTypedKeys = 20;

void TypedKeyAt(benchmark::State &state)
{
    const std::unique_ptr<MainWindow> mainWindow = BenchFigures::shownWindow(g_directories.empty);
    CompositionBox &composition = mainWindow->compositionBox();
    QPlainTextEdit *box = composition.widget();
    // Twenty fewer units than the Arg, and twenty runs of one key each, so the last key brings the
    // box to exactly its capacity.
    composition.replaceWholeIfChanged(BenchInputs::composition(state.range(0) - kTypedKeys));
    composition.placeCaretKeepingView(static_cast<int>(composition.textLength() / 2));
    box->setFocus();
    QCoreApplication::processEvents();
    // Made once, before the loop; wait clears its flag, so it serves every key.
    PaintWatch painted(box->viewport());
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        QTest::keyClick(box, Qt::Key_A);
        painted.wait();
        state.SetIterationTime(BenchFigures::secondsOf(timer));
    }
}
BENCHMARK(TypedKeyAt)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Arg(CompositionBox::kCapacity)
    ->Iterations(kTypedKeys);

void CharacterCountAt(benchmark::State &state)
{
    const std::unique_ptr<MainWindow> mainWindow = BenchFigures::shownWindow(g_directories.empty);
    QPlainTextEdit *box = mainWindow->compositionBox().widget();
    mainWindow->compositionBox().replaceWholeIfChanged(BenchInputs::composition(state.range(0)));
    QTest::keyClick(box, Qt::Key_A);
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        mainWindow->meterDisplay().updateCharacterCount();
        state.SetIterationTime(BenchFigures::secondsOf(timer));
    }
}
BENCHMARK(CharacterCountAt)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Arg(100'000)
    ->Iterations(1000);

void PeakMemory(benchmark::State &state)
{
    // A failed child gives -1, which is reported as the counter.
    long peak = 0;
    for (auto _ : state)
        peak = BenchFigures::peakMemoryOfChild(QCoreApplication::applicationFilePath(),
                                               g_directories.large, state.range(0) == 1);
    state.counters["peak_bytes"] = static_cast<double>(peak);
}
BENCHMARK(PeakMemory)->Unit(benchmark::kMillisecond)->Arg(0)->Arg(1)->Iterations(1);

} // namespace

namespace BenchFigures {

void setDirectories(Directories directories)
{
    g_directories = std::move(directories);
}

const Directories &directories()
{
    return g_directories;
}

std::unique_ptr<MainWindow> shownWindow(const QString &directory)
{
    // Set first: the window's start reads its lists from the current directory.
    QDir::setCurrent(directory);
    auto mainWindow = std::make_unique<MainWindow>();
    mainWindow->start();
    mainWindow->show();
    if (!QTest::qWaitForWindowExposed(mainWindow.get()))
        qFatal("main window not exposed");
    // Lets events queued by showing, such as paints, run before any timing begins.
    QCoreApplication::processEvents();
    return mainWindow;
}

void timeInsertionInTheMiddle(benchmark::State &state, MainWindow &mainWindow,
                              const std::function<QString(qsizetype)> &textOfLength, bool painted)
{
    Composition &composition = mainWindow.composition();
    CompositionBox &box = composition.box();
    const QString piece = QStringLiteral("(＾ω＾)");
    // The text is shorter by the piece, so the insertion brings it to the Arg: 100 minus 5 units
    // of "(＾ω＾)" gives 95, then 100.
    box.replaceWholeIfChanged(textOfLength(state.range(0) - piece.size()));
    // QTextDocument::characterCount counts one more than the text, for the final paragraph
    // separator; 95 units give 96 and a middle of 48.
    const int middle = box.widget()->document()->characterCount() / 2;
    for (auto _ : state) {
        // Set on every run, because the reset below leaves the caret elsewhere.
        box.placeCaretKeepingView(middle);
        QElapsedTimer timer;
        timer.start();
        composition.insertAndPublish(piece);
        if (painted) {
            box.widget()->viewport()->repaint();
            QCoreApplication::processEvents();
        }
        state.SetIterationTime(secondsOf(timer));
        // After the timer: the caret stands after the piece; selecting back to middle and
        // replacing with nothing removes it, so every run starts from the same composition.
        QTextCursor inserted = box.widget()->textCursor();
        inserted.setPosition(middle, QTextCursor::KeepAnchor);
        box.widget()->setTextCursor(inserted);
        box.replaceSelection(QString());
    }
}

long peakMemoryOfChild(const QString &program, const QString &directory, bool oneLine)
{
    // The child tells its own peak: a child's rusage would count this process's memory,
    // which it shares until it starts the program.
    QProcess child;
    QStringList arguments{QStringLiteral("--memory-child"), directory};
    if (oneLine)
        arguments.append(QStringLiteral("one-line"));
    child.start(program, arguments);
    // A child that takes more than 60 s, crashes or exits non-zero gives -1.
    if (!child.waitForFinished(60'000) || child.exitStatus() != QProcess::NormalExit
        || child.exitCode() != 0)
        return -1;
    bool read = false;
    // The child prints the kilobyte figure alone on one line; anything that does not parse as a
    // number gives -1.
    const long kilobytes
        = QString::fromLatin1(child.readAllStandardOutput()).trimmed().toLong(&read);
    return read ? kilobytes * 1024L : -1;
}

} // namespace BenchFigures

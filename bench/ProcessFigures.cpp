// The program as a user starts it, beside a bare Qt window (BareWindow.cpp): the time from
// the start of the process to its window mapped on the X server, and the resident memory
// once it has been idle for a second. Run with --x11 on a (virtual) X server; under a
// session bus, the program's bus work counts too.
#include "bench/BenchFigures.h"

#include <QByteArray>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>

#include <benchmark/benchmark.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>
#include <vector>

extern char **environ;

namespace {

struct Started
{
    double seconds = -1; // until the window was mapped
    long residentBytes = -1;
};

long residentBytesOf(pid_t pid)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toLong() * 1024L;
    }
    return -1;
}

// Starts program in directory and times it until a top-level window of it is mapped. With
// idle, it is left a second before its memory is read. Then it is ended, and the machine is
// left a moment to finish what the end started (the X server and the bus let go of it).
Started startAndMeasure(const QByteArray &program, const QString &directory, bool idle)
{
    Started result;
    xcb_connection_t *connection = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(connection)) {
        xcb_disconnect(connection);
        return result;
    }
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
    const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(connection, root, XCB_CW_EVENT_MASK, &mask);
    // Selected before the start: a round trip makes sure the server has it.
    std::free(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));

    const QString before = QDir::currentPath();
    QDir::setCurrent(directory);
    char *arguments[] = {const_cast<char *>(program.constData()), nullptr};
    pid_t pid = 0;
    QElapsedTimer timer;
    timer.start();
    const bool started
        = posix_spawn(&pid, program.constData(), nullptr, nullptr, arguments, environ) == 0;
    QDir::setCurrent(before);
    if (started) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (result.seconds < 0 && std::chrono::steady_clock::now() < deadline) {
            xcb_generic_event_t *event = xcb_poll_for_event(connection);
            if (!event) {
                std::this_thread::sleep_for(std::chrono::microseconds(200));
                continue;
            }
            if ((event->response_type & 0x7f) == XCB_MAP_NOTIFY)
                result.seconds = BenchFigures::secondsOf(timer);
            std::free(event);
        }
        if (idle) {
            std::this_thread::sleep_for(std::chrono::seconds(1));
            result.residentBytes = residentBytesOf(pid);
        }
        ::kill(pid, SIGTERM);
        int status = 0;
        ::waitpid(pid, &status, 0);
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    xcb_disconnect(connection);
    return result;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const std::size_t middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

// The bare Qt window and the program, with both lists of 1,000 entries, started in turn,
// many times: a slow or fast spell of the machine falls on both. Each pair of pairs starts
// them in the order bare, program, program, bare, so that neither always comes right after
// the other's end. The figures are the medians of all starts; the memory is read once each,
// idle.
void ProcessStartUp(benchmark::State &state)
{
    const QByteArray bareWindow = MORVELA_BARE_WINDOW;
    const QByteArray program = MORVELA_PROGRAM;
    const QString bareDirectory = QDir::currentPath();
    const QString programDirectory = BenchFigures::directories().small;
    std::vector<double> bareSeconds;
    std::vector<double> programSeconds;
    bool failed = false;
    const auto start = [&](bool bare) {
        const Started started = bare ? startAndMeasure(bareWindow, bareDirectory, false)
                                     : startAndMeasure(program, programDirectory, false);
        failed = failed || started.seconds < 0;
        (bare ? bareSeconds : programSeconds).push_back(started.seconds);
        return started.seconds;
    };
    for (auto _ : state) {
        start(true);
        state.SetIterationTime(start(false));
        start(false);
        start(true);
    }
    const Started bareIdle = startAndMeasure(bareWindow, bareDirectory, true);
    const Started programIdle = startAndMeasure(program, programDirectory, true);
    if (failed || bareIdle.seconds < 0 || programIdle.seconds < 0) {
        state.SkipWithError("no window was mapped");
        return;
    }
    state.counters["bare_seconds"] = median(bareSeconds);
    state.counters["program_seconds"] = median(programSeconds);
    // Side by side within the run: the repetitions' ratios, not a ratio of medians taken
    // from different repetitions.
    state.counters["start_up_ratio"] = median(programSeconds) / median(bareSeconds);
    state.counters["bare_resident_bytes"] = static_cast<double>(bareIdle.residentBytes);
    state.counters["resident_bytes"] = static_cast<double>(programIdle.residentBytes);
}
BENCHMARK(ProcessStartUp)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(20)
    ->Repetitions(5);

} // namespace

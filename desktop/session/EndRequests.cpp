/*
 * Turns termination signals and the session's Quit event into one endRequested signal.
 * catchSignals makes a nonblocking socket pair and installs a handler that only writes a byte. The
 * EndRequests object watches the other end with a socket notifier, drains it and calls tell, which
 * also sets the process-wide ending flag. The destructor restores the default handlers, closes
 * both ends and clears the flag.
 */
#include "desktop/session/EndRequests.h"

#include <QCoreApplication>
#include <QEvent>
#include <QSocketNotifier>

#include <cerrno>
#include <csignal>
#include <sys/socket.h>
#include <unistd.h>

namespace {

constexpr int kSignals[] = {SIGTERM, SIGINT, SIGHUP};

// The two ends of the pair: the handler writes to the first, the event loop reads the second.
int g_ends[2] = {-1, -1};
bool g_ending = false;

// Nothing but an async-signal-safe write.
void onSignal(int)
{
    const int saved = errno;
    const char byte = 1;
    [[maybe_unused]] const ssize_t written = ::write(g_ends[0], &byte, 1);
    errno = saved;
}

} // namespace

void EndRequests::catchSignals()
{
    // An existing pair makes a repeat call do nothing; if socketpair fails, the signals keep their
    // default handling.
    if (g_ends[0] >= 0
        || ::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, g_ends) != 0)
        return;
    struct sigaction action = {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (const int signal : kSignals)
        ::sigaction(signal, &action, nullptr);
}

bool EndRequests::ending()
{
    return g_ending;
}

EndRequests::EndRequests(QObject *parent)
    : QObject(parent)
{
    catchSignals();
    QCoreApplication::instance()->installEventFilter(this);
    if (g_ends[1] < 0)
        return;
    m_notifier = new QSocketNotifier(g_ends[1], QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, [this] {
        char bytes[16];
        // Reads until the nonblocking end is empty, so a burst of signals gives a single tell.
        while (::read(g_ends[1], bytes, sizeof bytes) > 0) { }
        tell();
    });
}

EndRequests::~EndRequests()
{
    for (const int signal : kSignals)
        ::signal(signal, SIG_DFL);
    for (int &end : g_ends) {
        if (end >= 0)
            ::close(end);
        end = -1;
    }
    g_ending = false;
}

bool EndRequests::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == QCoreApplication::instance() && event->type() == QEvent::Quit)
        tell();
    return false;
}

void EndRequests::tell()
{
    g_ending = true;
    emit endRequested();
}

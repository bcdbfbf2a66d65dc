#include "desktop/session/ClipboardKeeper.h"

#include "desktop/X11.h"
#include "desktop/session/ClipboardManager.h"

#include <QClipboard>
#include <QFile>
#include <QGuiApplication>
#include <QLoggingCategory>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <spawn.h>
#include <unistd.h>

#include <vector>

extern char **environ;

// Which holder was started, for whoever follows it by its id; asked for with
// QT_LOGGING_RULES="morvela.session.debug=true".
Q_LOGGING_CATEGORY(sessionLog, "morvela.session", QtWarningMsg)

namespace {

// How long the end may wait for a clipboard manager's answer, and for the holder to take the
// clipboard: a manager that answers late or never delays the end by little.
constexpr int kManagerTimeoutMs = 1500;
constexpr int kHolderTimeoutMs = 1500;

// The holder's environment: the program's, less what would make it a session client or an
// input method's.
std::vector<char *> holderEnvironment()
{
    std::vector<char *> kept;
    for (char **entry = environ; *entry; ++entry) {
        if (std::strncmp(*entry, "SESSION_MANAGER=", 16) != 0
            && std::strncmp(*entry, "QT_IM_MODULE=", 13) != 0)
            kept.push_back(*entry);
    }
    kept.push_back(const_cast<char *>("QT_QPA_PLATFORM=xcb"));
    kept.push_back(nullptr);
    return kept;
}

void startHolder(const QByteArray &text)
{
    int pipeEnds[2];
    if (::pipe2(pipeEnds, O_CLOEXEC) != 0)
        return;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[0], STDIN_FILENO);
    // Not the program's output: a pipe or terminal reading it ends when the program does.
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    // A session of its own: the holder stays when the program's terminal or group goes.
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSID);
    const QByteArray program = QFile::encodeName(QCoreApplication::applicationFilePath());
    char *arguments[] = {const_cast<char *>(program.constData()),
                         const_cast<char *>(ClipboardKeeper::kHolderFlag), nullptr};
    std::vector<char *> environment = holderEnvironment();
    pid_t holder = 0;
    const bool started = posix_spawn(&holder, program.constData(), &actions, &attributes, arguments,
                                     environment.data())
        == 0;
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    ::close(pipeEnds[0]);
    if (started) {
        qCDebug(sessionLog) << "clipboard: holder" << holder << "keeps the message";
        // A holder that failed at once must not end this program by SIGPIPE.
        std::signal(SIGPIPE, SIG_IGN);
        for (qsizetype sent = 0; sent < text.size();) {
            const ssize_t written
                = ::write(pipeEnds[1], text.constData() + sent, text.size() - sent);
            if (written <= 0)
                break;
            sent += written;
        }
    }
    ::close(pipeEnds[1]);
}

} // namespace

namespace ClipboardKeeper {

void keepAfterExit()
{
    xcb_connection_t *connection = X11::connection();
    QClipboard *clipboard = QGuiApplication::clipboard();
    if (!connection || !clipboard->ownsClipboard())
        return;
    const bool managerRuns = ClipboardManager::runs(connection);
    if (managerRuns && ClipboardManager::handOver(kManagerTimeoutMs)) {
        // The manager serves the text once the clipboard has no owner; giving it up now spares
        // the second request, and its wait, that Qt makes as the application object goes.
        if (clipboard->ownsClipboard())
            clipboard->clear();
        return;
    }
    startHolder(clipboard->text().toUtf8());
    // Ended only once the holder serves the text: a paste right after the end finds it.
    const bool takenOver = ClipboardManager::runEventsUntil(
        [clipboard] { return !clipboard->ownsClipboard(); }, kHolderTimeoutMs);
    // A holder that is late must not leave Qt waiting for a silent manager in its place.
    if (!takenOver && managerRuns)
        clipboard->clear();
}

int runHolder(int argc, char *argv[])
{
    // What the program was given by whoever started it stays with the program alone.
    ::close_range(STDERR_FILENO + 1, ~0U, 0);
    QByteArray text;
    char buffer[65536];
    for (ssize_t read; (read = ::read(STDIN_FILENO, buffer, sizeof buffer)) != 0;) {
        if (read < 0 && errno != EINTR)
            return 1;
        if (read > 0)
            text.append(buffer, read);
    }
    const int nothing = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
    if (nothing >= 0) {
        ::dup2(nothing, STDIN_FILENO);
        ::close(nothing);
    }
    QGuiApplication application(argc, argv);
    QClipboard *clipboard = QGuiApplication::clipboard();
    clipboard->setText(QString::fromUtf8(text));
    // Another program's copy takes the clipboard: the holder's work is done.
    QObject::connect(clipboard, &QClipboard::changed, &application, [clipboard] {
        if (!clipboard->ownsClipboard())
            QCoreApplication::quit();
    });
    return QGuiApplication::exec();
}

} // namespace ClipboardKeeper

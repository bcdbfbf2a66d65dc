#include "core/lists/ListLookup.h"
#include "desktop/DisplayServer.h"
#include "desktop/Fonts.h"
#include "desktop/QtTranslation.h"
#include "desktop/session/ClipboardKeeper.h"
#include "desktop/session/EndRequests.h"
#include "desktop/session/InstanceNames.h"
#include "desktop/session/SingleInstance.h"
#include "desktop/windows/TopLevelWindows.h"
#include "main_window/MainWindow.h"
#include "main_window/ProgramStyle.h"
#include "resources/Images.h"

#include <QApplication>
#include <QDBusConnection>

#include <cstring>
#include <future>
#include <thread>

namespace {

// The list files that the window would read, as the program's part of its bus name.
QStringList listPaths()
{
    QStringList paths;
    for (const QString &name : {ListLookup::kPhraseList, ListLookup::kKaomojiList}) {
        const std::optional<ListLookup::Found> found = ListLookup::find(name);
        paths.append(found ? found->path : QString());
    }
    return paths;
}

} // namespace

int main(int argc, char *argv[])
{
    if (argc == 2 && std::strcmp(argv[1], ClipboardKeeper::kHolderFlag) == 0)
        return ClipboardKeeper::runHolder(argc, argv);
    EndRequests::catchSignals();

    // Qt takes the start-up id out of the environment when it starts.
    const SingleInstance::Launch launch{qgetenv("DESKTOP_STARTUP_ID"),
                                        qgetenv("XDG_ACTIVATION_TOKEN")};
    // Qt picks its platform when the application object is made.
    const QByteArray platform = DisplayServer::preferredPlatform();
    if (!platform.isEmpty())
        qputenv("QT_QPA_PLATFORM", platform);
    // fontconfig's configuration is read while the application object is made; waited for
    // before the first font, so that fontconfig does not read it on both threads.
    std::jthread fontConfiguration(Fonts::readConfiguration);
    QApplication application(argc, argv);
    fontConfiguration.join();
    // Programs started from here, such as the browser, choose their own platform.
    if (!platform.isEmpty())
        qunsetenv("QT_QPA_PLATFORM");

    // Qt reads the installed fonts, which the window's first font needs, while the rest of
    // the program is set up.
    std::jthread installedFonts(Fonts::readInstalled);
    QApplication::setApplicationName(QStringLiteral("MORVELA"));
    QGuiApplication::setDesktopFileName(QLatin1String(InstanceNames::kApplicationId));
    QApplication::setWindowIcon(Images::programIcon());
    ProgramStyle::install();
    // The window keeps its menu bar (MainWindow); without this a menu bar would first ask the
    // bus whether a desktop's global menu runs.
    QCoreApplication::setAttribute(Qt::AA_DontUseNativeMenuBar);
    QtTranslation::installJapanese(application);

    // Ended by a signal or a log-out, the program ends as when its main window is closed:
    // every window goes, dialogs that wait included, and the loop ends.
    const EndRequests endRequests(&application);
    QObject::connect(&endRequests, &EndRequests::endRequested, &application, [] {
        QApplication::closeAllWindows();
        QCoreApplication::exit(0);
    });

    // A Morvela that runs for the same lists takes this launch: its window comes forward.
    // The bus answers on a thread of its own while the window is built; the window starts,
    // and may tell of a bad list file, only once the launch is this program's.
    SingleInstance instance(InstanceNames::forLists(listPaths()));
    std::future<SingleInstance::Start> claimed
        = std::async(std::launch::async, [&instance, &launch] {
              return instance.claim(QDBusConnection::sessionBus(), launch);
          });
    installedFonts.join();
    Fonts::makeGothicTheDefault();
    auto *window = new MainWindow;
    if (claimed.get() == SingleInstance::Start::HandedOver) {
        delete window;
        return 0;
    }
    QObject::connect(&instance, &SingleInstance::activationRequested, window,
                     &MainWindow::bringBack);
    window->start();
    // An end told while start-up waited for the user (an error box) ended that wait only:
    // the main loop, which it would have ended, has not run yet.
    int result = 0;
    if (!EndRequests::ending()) {
        window->show();
        result = QApplication::exec();
    }
    instance.release();
    // Closing the main window ends the loop; every window still open goes with it.
    TopLevelWindows::destroyRemaining();
    ClipboardKeeper::keepAfterExit();
    return result;
}

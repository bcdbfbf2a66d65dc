#include "desktop/DisplayServer.h"
#include "desktop/QtTranslation.h"
#include "desktop/session/ClipboardKeeper.h"
#include "desktop/session/EndSignals.h"
#include "desktop/windows/TopLevelWindows.h"
#include "main_window/MainWindow.h"
#include "resources/Images.h"

#include <QApplication>

#include <cstring>

int main(int argc, char *argv[])
{
    if (argc == 2 && std::strcmp(argv[1], ClipboardKeeper::kHolderFlag) == 0)
        return ClipboardKeeper::runHolder(argc, argv);

    // Qt picks its platform when the application object is made.
    const QByteArray platform = DisplayServer::preferredPlatform();
    if (!platform.isEmpty())
        qputenv("QT_QPA_PLATFORM", platform);
    QApplication application(argc, argv);
    // Programs started from here, such as the browser, choose their own platform.
    if (!platform.isEmpty())
        qunsetenv("QT_QPA_PLATFORM");

    QApplication::setApplicationName(QStringLiteral("MORVELA"));
    QApplication::setWindowIcon(Images::programIcon());
    QtTranslation::installJapanese(application);

    // Ended by a signal, the program ends as when its main window is closed: every window
    // goes, dialogs that wait included, and the loop ends.
    const EndSignals endSignals(&application);
    QObject::connect(&endSignals, &EndSignals::endRequested, &application, [] {
        QApplication::closeAllWindows();
        QCoreApplication::exit(0);
    });

    auto *window = new MainWindow;
    window->show();
    const int result = QApplication::exec();
    // Closing the main window ends the loop; every window still open goes with it.
    TopLevelWindows::destroyRemaining();
    ClipboardKeeper::keepAfterExit();
    return result;
}

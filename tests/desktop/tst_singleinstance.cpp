/*
 * Tests the single-instance handshake on a private bus. A SingleInstance built from a name given
 * by InstanceNames::forLists claims that name and the application id, and returns Own when it
 * takes them or HandedOver when a running owner answered. Running keeps a first instance on a
 * thread of its own, so it can answer while the test thread blocks in a later claim. Other tests
 * check that list names follow the real files, that released names pass on, and that a missing bus
 * or a silent owner lets the launch start. The rest check that the window comes back focused and
 * how start-up ids are read and bounded.
 */
#include "PrivateBus.h"
#include "TestSupport.h"
#include "desktop/session/InstanceNames.h"
#include "desktop/session/SingleInstance.h"
#include "desktop/windows/WindowActivation.h"
#include "main_window/MainWindow.h"
#include "ui_MainWindow.h"

#include <QDBusConnectionInterface>
#include <QDir>
#include <QFile>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <future>
#include <memory>

// One program per session and list files: a later launch for the same lists brings the
// running window forward and ends; other lists, no bus or a silent owner start anew.
class tst_SingleInstance : public QObject
{
    Q_OBJECT

private slots:
    void namesFollowTheFilesRead_data();
    void namesFollowTheFilesRead();
    void launchForTheSameListsIsHandedOver();
    void claimOnAnotherThreadIsAnsweredOnItsOwn();
    void launchForOtherListsStartsAnew();
    void releasedNamesGoToTheNextLaunch();
    void ownerThatDoesNotAnswerLetsTheLaunchStart();
    void noBusLetsTheLaunchStart();
    void windowComesBackWithTheFocusInItsBox();
    void startupIdGivesTimeAndEnd_data();
    void startupIdGivesTimeAndEnd();
    void startupIdIsBounded_data();
    void startupIdIsBounded();
};

namespace {

// The running program: its instance answers from a thread of its own, as the running
// program answers from its event loop while the launch waits.
struct Running
{
    // claim runs on the test thread before moveToThread, so the names are taken before the thread
    // starts; after the move the instance's slots run on that thread's event loop.
    explicit Running(PrivateBus &bus, const QString &connection, const QString &listSetName)
        : instance(std::make_unique<SingleInstance>(listSetName))
    {
        start = instance->claim(bus.connect(connection), {});
        instance->moveToThread(&thread);
        thread.start();
    }
    ~Running()
    {
        // Released in the thread the names are answered from.
        QMetaObject::invokeMethod(
            instance.get(), [this] { instance.reset(); }, Qt::BlockingQueuedConnection);
        // The loop is quit only after the instance is gone, since the blocking invoke needs that
        // loop running to do the reset.
        thread.quit();
        thread.wait();
    }

    QThread thread;
    std::unique_ptr<SingleInstance> instance;
    SingleInstance::Start start;
};

bool owned(PrivateBus &bus, const QString &name)
{
    // Asks through a separate connection, "asker", so the answer does not depend on the
    // connections being checked.
    return bus.connect(QStringLiteral("asker")).interface()->isServiceRegistered(name);
}

} // namespace

void tst_SingleInstance::namesFollowTheFilesRead_data()
{
    QTest::addColumn<QStringList>("first");
    QTest::addColumn<QStringList>("second");
    QTest::addColumn<bool>("same");
    // Paths under the test's own folder, made in the test.
    QTest::newRow("the same files") << QStringList{"a/morvela1.txt", "a/kao1.txt"}
                                    << QStringList{"a/morvela1.txt", "a/kao1.txt"} << true;
    // "link" is made in the test to point at folder a, so both rows name the same files and must
    // give the same name.
    QTest::newRow("through a link to the folder")
        << QStringList{"a/morvela1.txt", "a/kao1.txt"}
        << QStringList{"link/morvela1.txt", "link/kao1.txt"} << true;
    // "b/../a/morvela1.txt" resolves to a/morvela1.txt.
    QTest::newRow("through ..") << QStringList{"a/morvela1.txt", "a/kao1.txt"}
                                << QStringList{"b/../a/morvela1.txt", "a/kao1.txt"} << true;
    QTest::newRow("another folder's kaomoji list")
        << QStringList{"a/morvela1.txt", "a/kao1.txt"}
        << QStringList{"a/morvela1.txt", "b/kao1.txt"} << false;
    // An empty path stands for a list not found, which gives a different name from a found file.
    QTest::newRow("a list not found") << QStringList{"a/morvela1.txt", "a/kao1.txt"}
                                      << QStringList{"a/morvela1.txt", ""} << false;
    // Position matters: one file read as the first list and as the second list gives two names.
    QTest::newRow("the same file for the other list")
        << QStringList{"a/morvela1.txt", ""} << QStringList{"", "a/morvela1.txt"} << false;
}

void tst_SingleInstance::namesFollowTheFilesRead()
{
    QFETCH(QStringList, first);
    QFETCH(QStringList, second);
    QFETCH(bool, same);
    QTemporaryDir folder;
    QVERIFY(QDir(folder.path()).mkpath(QStringLiteral("a")));
    QVERIFY(QDir(folder.path()).mkpath(QStringLiteral("b")));
    // The files are created empty; only their existence and place matter.
    for (const char *file : {"a/morvela1.txt", "a/kao1.txt", "b/kao1.txt"})
        QVERIFY(QFile(folder.filePath(QLatin1String(file))).open(QIODevice::WriteOnly));
    QVERIFY(
        QFile::link(folder.filePath(QStringLiteral("a")), folder.filePath(QStringLiteral("link"))));
    // Empty paths stay empty so they keep meaning a list not found rather than the folder itself.
    const auto inFolder = [&folder](QStringList paths) {
        for (QString &path : paths) {
            if (!path.isEmpty())
                path = folder.filePath(path);
        }
        return paths;
    };
    const QString firstName = InstanceNames::forLists(inFolder(first));
    const QString secondName = InstanceNames::forLists(inFolder(second));
    QCOMPARE(firstName == secondName, same);
    // A bus name: elements of letters, digits and _ that do not start with a digit.
    static const QRegularExpression busName(
        QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*(\\.[A-Za-z_][A-Za-z0-9_]*)+$"));
    // 255 is the D-Bus limit on a bus name's length.
    QVERIFY2(busName.match(firstName).hasMatch() && firstName.size() <= 255, qPrintable(firstName));
    QVERIFY(firstName.startsWith(QLatin1String(InstanceNames::kApplicationId)));
}

void tst_SingleInstance::launchForTheSameListsIsHandedOver()
{
    PrivateBus bus;
    QVERIFY(bus.isValid());
    const QString lists = InstanceNames::forLists({QStringLiteral("/x/morvela1.txt"), {}});
    Running first(bus, QStringLiteral("first"), lists);
    QCOMPARE(first.start, SingleInstance::Start::Own);
    // The first owner of the lists' name also takes the application id, which the desktop's
    // activation is addressed to.
    QVERIFY(owned(bus, QLatin1String(InstanceNames::kApplicationId)));
    QSignalSpy asked(first.instance.get(), &SingleInstance::activationRequested);

    SingleInstance second(lists);
    // The start-up id given to the later launch must reach the first instance unchanged through
    // activationRequested.
    const SingleInstance::Launch launch{"launcher-1_TIME42", "token"};
    QCOMPARE(second.claim(bus.connect(QStringLiteral("second")), launch),
             SingleInstance::Start::HandedOver);
    // Polled, since the signal is emitted on the running instance's own thread.
    QTRY_COMPARE(asked.count(), 1);
    QCOMPARE(asked.at(0).at(0).toByteArray(), QByteArray("launcher-1_TIME42"));
}

void tst_SingleInstance::claimOnAnotherThreadIsAnsweredOnItsOwn()
{
    PrivateBus bus;
    QVERIFY(bus.isValid());
    const QString lists = InstanceNames::forLists({QStringLiteral("/x/morvela1.txt"), {}});
    // As the program starts: the bus answers the claim on a thread of its own.
    SingleInstance first(lists);
    // The claim runs on a worker thread while first itself lives on this thread.
    std::future<SingleInstance::Start> claimed = std::async(
        std::launch::async, [&] { return first.claim(bus.connect(QStringLiteral("first")), {}); });
    QCOMPARE(claimed.get(), SingleInstance::Start::Own);
    QThread *answeredOn = nullptr;
    // DirectConnection runs the lambda on whichever thread emits, so answeredOn records the
    // emitting thread.
    connect(
        &first, &SingleInstance::activationRequested, this,
        [&answeredOn] { answeredOn = QThread::currentThread(); }, Qt::DirectConnection);

    // A later launch waits for the answer, which comes from this thread's loop.
    std::future<SingleInstance::Start> later = std::async(std::launch::async, [&] {
        SingleInstance launch(lists);
        return launch.claim(bus.connect(QStringLiteral("later")), {});
    });
    QTRY_VERIFY(answeredOn);
    QCOMPARE(answeredOn, QThread::currentThread());
    QCOMPARE(later.get(), SingleInstance::Start::HandedOver);
}

void tst_SingleInstance::launchForOtherListsStartsAnew()
{
    PrivateBus bus;
    QVERIFY(bus.isValid());
    // "/a" and "/b" give different names, so the second claim owns a name of its own.
    Running first(bus, QStringLiteral("first"),
                  InstanceNames::forLists({QStringLiteral("/a"), {}}));
    QSignalSpy asked(first.instance.get(), &SingleInstance::activationRequested);
    const QString otherLists = InstanceNames::forLists({QStringLiteral("/b"), {}});
    SingleInstance second(otherLists);
    QCOMPARE(second.claim(bus.connect(QStringLiteral("second")), {}), SingleInstance::Start::Own);
    QVERIFY(owned(bus, otherLists));
    // The desktop's activation still reaches the first.
    QCOMPARE(bus.connect(QStringLiteral("asker"))
                 .interface()
                 ->serviceOwner(QLatin1String(InstanceNames::kApplicationId)),
             QDBusConnection(QStringLiteral("first")).baseService());
    // Waits 50 ms to give a stray activation time to arrive before counting none.
    QTest::qWait(50);
    QCOMPARE(asked.count(), 0);
}

void tst_SingleInstance::releasedNamesGoToTheNextLaunch()
{
    PrivateBus bus;
    QVERIFY(bus.isValid());
    const QString lists = InstanceNames::forLists({});
    {
        // Running's destructor releases the names at the closing brace.
        Running first(bus, QStringLiteral("first"), lists);
        QCOMPARE(first.start, SingleInstance::Start::Own);
    }
    QVERIFY(!owned(bus, lists));
    QVERIFY(!owned(bus, QLatin1String(InstanceNames::kApplicationId)));
    SingleInstance next(lists);
    QCOMPARE(next.claim(bus.connect(QStringLiteral("next")), {}), SingleInstance::Start::Own);
    QVERIFY(owned(bus, QLatin1String(InstanceNames::kApplicationId)));
}

void tst_SingleInstance::ownerThatDoesNotAnswerLetsTheLaunchStart()
{
    PrivateBus bus;
    QVERIFY(bus.isValid());
    const QString lists = InstanceNames::forLists({});
    // The name's owner is no Morvela, or one that is ending: nothing answers Activate.
    QVERIFY(bus.connect(QStringLiteral("stranger")).registerService(lists));
    SingleInstance launch(lists);
    QCOMPARE(launch.claim(bus.connect(QStringLiteral("launch")), {}), SingleInstance::Start::Own);
}

void tst_SingleInstance::noBusLetsTheLaunchStart()
{
    // The socket path does not exist, so the connection never forms; claim must still return Own.
    const QDBusConnection none = QDBusConnection::connectToBus(
        QStringLiteral("unix:path=/nonexistent/bus"), QStringLiteral("none"));
    QVERIFY(!none.isConnected());
    SingleInstance launch(InstanceNames::forLists({}));
    QCOMPARE(launch.claim(none, {}), SingleInstance::Start::Own);
    // Removes the named connection, which connectToBus registered even though it did not connect.
    QDBusConnection::disconnectFromBus(QStringLiteral("none"));
}

void tst_SingleInstance::windowComesBackWithTheFocusInItsBox()
{
    MainWindow window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // The focus starts in textLine, so ending in the composition box shows that bringBack moves it
    // there rather than restoring it.
    window.controls().textLine->setFocus();
    window.showMinimized();
    QTRY_VERIFY(window.isMinimized());
    window.bringBack({});
    QVERIFY(!window.isMinimized());
    QVERIFY(window.isVisible());
    QTRY_VERIFY(window.isActiveWindow());
    QTRY_COMPARE(QApplication::focusWidget(), window.compositionBox().widget());
}

void tst_SingleInstance::startupIdGivesTimeAndEnd_data()
{
    QTest::addColumn<QByteArray>("startupId");
    QTest::addColumn<uint>("time");
    QTest::addColumn<QByteArray>("removal");
    // The time is the number after "_TIME", here 87654; the removal message quotes the whole id.
    QTest::newRow("GNOME's") << QByteArray("gnome-shell/Morvela/2345-0-host_TIME87654") << 87654u
                             << QByteArray(
                                    "remove: ID=\"gnome-shell/Morvela/2345-0-host_TIME87654\"");
    // Without "_TIME" the time is 0.
    QTest::newRow("no time") << QByteArray("launcher-7") << 0u
                             << QByteArray("remove: ID=\"launcher-7\"");
    // Letters after "_TIME" also give 0.
    QTest::newRow("a time that is no number")
        << QByteArray("x_TIMEabc") << 0u << QByteArray("remove: ID=\"x_TIMEabc\"");
    // In the removal message each quote becomes \" and each backslash \\, while the time 5 is
    // still read.
    QTest::newRow("quotes and backslashes escaped")
        << QByteArray("a \"b\\c_TIME5") << 5u << QByteArray("remove: ID=\"a \\\"b\\\\c_TIME5\"");
}

void tst_SingleInstance::startupIdGivesTimeAndEnd()
{
    QFETCH(QByteArray, startupId);
    QFETCH(uint, time);
    QFETCH(QByteArray, removal);
    QCOMPARE(WindowActivation::launchTime(startupId), time);
    QCOMPARE(WindowActivation::removeMessage(startupId), removal);
}

void tst_SingleInstance::startupIdIsBounded_data()
{
    QTest::addColumn<QVariant>("sent");
    QTest::addColumn<QByteArray>("handedOn");
    // kLongestStartupId characters is the longest id still handed on; one more character gives an
    // empty id.
    const QString longest(SingleInstance::kLongestStartupId, u'x');
    QTest::newRow("a launcher's") << QVariant(QStringLiteral("xdotool-1-host-0_TIME42"))
                                  << QByteArray("xdotool-1-host-0_TIME42");
    QTest::newRow("the longest") << QVariant(longest) << longest.toLatin1();
    QTest::newRow("one longer") << QVariant(longest + u'x') << QByteArray();
    QTest::newRow("5,000,000 characters") << QVariant(QString(5'000'000, u'x')) << QByteArray();
    // Control characters, non-ASCII text, non-string values such as an int or bytes, and a missing
    // key all give an empty id.
    QTest::newRow("a control character") << QVariant(QStringLiteral("id\nmore")) << QByteArray();
    QTest::newRow("not ASCII") << QVariant(QStringLiteral("起動_TIME42")) << QByteArray();
    QTest::newRow("a number") << QVariant(42) << QByteArray();
    QTest::newRow("bytes") << QVariant(QByteArray("id_TIME42")) << QByteArray();
    QTest::newRow("none") << QVariant() << QByteArray();
}

// Whatever a caller on the bus sends, the window still comes back; only a start-up id that a
// launcher could have made goes on.
void tst_SingleInstance::startupIdIsBounded()
{
    QFETCH(QVariant, sent);
    QFETCH(QByteArray, handedOn);
    // Activate is called directly, with no bus, so the name only has to be accepted by the
    // constructor.
    SingleInstance instance(QStringLiteral("a.b"));
    QSignalSpy asked(&instance, &SingleInstance::activationRequested);
    QVariantMap platformData;
    if (sent.isValid())
        platformData.insert(QStringLiteral("desktop-startup-id"), sent);
    instance.Activate(platformData);
    // Activation is signalled once whatever was sent; only the id it carries varies.
    QCOMPARE(asked.count(), 1);
    QCOMPARE(asked.at(0).at(0).toByteArray(), handedOn);
}

QTEST_MAIN(tst_SingleInstance)
#include "tst_singleinstance.moc"

/*
 * Tests the choice of fcitx5 calls in three ways: Fcitx5Switch fed scripted events with no bus,
 * the whole Fcitx5InputMethod on a private D-Bus against fake fcitx5 objects, and the static pick
 * of a Japanese input method from a group's list. In the bus test, FakeFcitx5 holds the state the
 * fakes share: the current input method, what Activate turns on, the group's items and a log of
 * every call with its sender. FakeController and FakeContext are exported on the fake's own
 * connection. Each call they get changes that state and, through report(), sends a CurrentIM
 * signal to the plugin's connection.
 */
#include "PrivateBus.h"
#include "desktop/input_method/Fcitx5InputMethod.h"
#include "desktop/input_method/Fcitx5Switch.h"

#include <QDBusArgument>
#include <QDBusContext>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QTest>
#include <QWidget>

// An input method of a group, as fcitx5's controller lists it.
struct GroupItem
{
    QString name;
    QString layout;
};
// Together with the two stream operators and qDBusRegisterMetaType in the bus test, this lets a
// QList<GroupItem> go into a reply inside a QVariant.
Q_DECLARE_METATYPE(GroupItem)

QDBusArgument &operator<<(QDBusArgument &argument, const GroupItem &item)
{
    // Each item is written as a D-Bus structure of two strings, so the list goes out as an array
    // of (name, layout) pairs.
    argument.beginStructure();
    argument << item.name << item.layout;
    argument.endStructure();
    return argument;
}

const QDBusArgument &operator>>(const QDBusArgument &argument, GroupItem &item)
{
    argument.beginStructure();
    argument >> item.name >> item.layout;
    argument.endStructure();
    return argument;
}

namespace {

// FakeContext is registered at this path, and report() sends its signal from it, so the adapter
// sees one context path.
const QString kContextPath = QStringLiteral("/org/freedesktop/portal/inputcontext/1");

} // namespace

// Stands in for fcitx5: one input context, owned by the plugin's connection, whose input
// method it reports to that connection as fcitx5 does.
class FakeFcitx5 final : public QObject
{
    Q_OBJECT

public:
    // own is the connection the fakes serve on; client is the unique name of the plugin's
    // connection, the only receiver of report().
    FakeFcitx5(QDBusConnection own, QString client)
        : m_own(std::move(own))
        , m_client(std::move(client))
    {
    }

    // As a targeted signal it reaches m_client alone. It carries the input method's name twice and
    // then a language code, which is "ja" only for "anthy"; "keyboard-de", for one, is reported as
    // "en".
    void report()
    {
        QDBusMessage signal = QDBusMessage::createTargetedSignal(
            m_client, kContextPath, QStringLiteral("org.fcitx.Fcitx.InputContext1"),
            QStringLiteral("CurrentIM"));
        const bool japanese = inputMethod == QLatin1String("anthy");
        signal << inputMethod << inputMethod
               << (japanese ? QStringLiteral("ja") : QStringLiteral("en"));
        m_own.send(signal);
    }

    // Starts as a layout, so the first report() says "en" and the adapter has a reason to call
    // Activate.
    QString inputMethod = QStringLiteral("keyboard-us");
    // What Activate turns on, and the input methods of the group.
    QString groupsChoice = QStringLiteral("anthy");
    QStringList groupItems{QStringLiteral("keyboard-us"), QStringLiteral("anthy")};
    // Activate finds our context focused only from this call on (1 is the first).
    int activateReachesFrom = 1;
    // One entry per call, each with the sender's unique name, in the order the calls arrived.
    QStringList calls;

private:
    QDBusConnection m_own;
    QString m_client;
};

// QDBusContext gives each slot the calling message, so every logged call carries its sender.
class FakeController final : public QObject, protected QDBusContext
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.fcitx.Fcitx.Controller1")

public:
    explicit FakeController(FakeFcitx5 *fcitx5)
        : m_fcitx5(fcitx5)
    {
    }

public slots:
    // Counts this sender's Activate calls, this one included. With activateReachesFrom 2, the
    // first call is only logged and sends no report, and the second switches to groupsChoice and
    // reports.
    void Activate()
    {
        m_fcitx5->calls.append(QStringLiteral("Activate from ") + message().service());
        if (m_fcitx5->calls.count(QStringLiteral("Activate from ") + message().service())
            >= m_fcitx5->activateReachesFrom) {
            m_fcitx5->inputMethod = m_fcitx5->groupsChoice;
            m_fcitx5->report();
        }
    }

    // Always the same group, whose items InputMethodGroupInfo then lists.
    QString CurrentInputMethodGroup() { return QStringLiteral("Default"); }

    // (layout, [(name, layout), ...]).
    void InputMethodGroupInfo(const QString &)
    {
        // Only names are filled in; every layout is empty.
        QList<GroupItem> items;
        for (const QString &name : std::as_const(m_fcitx5->groupItems))
            items.append({name, QString()});
        QDBusMessage reply = message().createReply();
        reply << QStringLiteral("us") << QVariant::fromValue(items);
        // The reply, the layout "us" followed by the item list, is sent by hand. The delayed-reply
        // mark keeps Qt from sending its own empty reply for this void slot.
        setDelayedReply(true);
        connection().send(reply);
    }

    // Switches at once whatever the sender, and reports the switch.
    void SetCurrentIM(const QString &name)
    {
        m_fcitx5->calls.append(QStringLiteral("SetCurrentIM ") + name + QStringLiteral(" from ")
                               + message().service());
        m_fcitx5->inputMethod = name;
        m_fcitx5->report();
    }

private:
    FakeFcitx5 *m_fcitx5;
};

// The plugin's input context: FocusIn reports the current input method again, so a repeated focus
// can carry an Activate that missed.
class FakeContext final : public QObject, protected QDBusContext
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.fcitx.Fcitx.InputContext1")

public:
    explicit FakeContext(FakeFcitx5 *fcitx5)
        : m_fcitx5(fcitx5)
    {
    }

public slots:
    void FocusIn()
    {
        m_fcitx5->calls.append(QStringLiteral("FocusIn from ") + message().service());
        m_fcitx5->report();
    }

private:
    FakeFcitx5 *m_fcitx5;
};

class tst_Fcitx5InputMethod : public QObject
{
    Q_OBJECT

private slots:
    void whenActivateGoesOut_data();
    void whenActivateGoesOut();

    void activateReachesOurContext_data();
    void activateReachesOurContext();

    void japaneseInputMethodOfAGroup_data();
    void japaneseInputMethodOfAGroup();
};

// Events: "focus" / "leave" (a Japanese field gains / loses the focus), "window off" /
// "window on" (our windows lose / regain the keyboard focus), "ok" / "fail" (Activate's
// answer) and "PATH LANGUAGE" or "DAEMON PATH LANGUAGE" for a CurrentIM report of fcitx5.
// After each event the call due is taken.
void tst_Fcitx5InputMethod::whenActivateGoesOut_data()
{
    // events is fed to the switch one at a time; calls lists, in order, each call taken after an
    // event, with the path it names.
    QTest::addColumn<QStringList>("events");
    QTest::addColumn<QStringList>("calls");
    const QStringList activate{"Activate /ic/1"};
    QTest::newRow("start-up: only after fcitx5 reported our context")
        << QStringList{"focus", "/ic/1 en"} << activate;
    QTest::newRow("Tab: reported before") << QStringList{"/ic/1 en", "focus"} << activate;
    QTest::newRow("already Japanese") << QStringList{"focus", "/ic/1 ja"} << QStringList();
    QTest::newRow("mozc's language code") << QStringList{"focus", "/ic/1 ja_JP"} << QStringList();
    QTest::newRow("Activate's own report ends it")
        << QStringList{"focus", "/ic/1 en", "/ic/1 ja", "ok"} << activate;
    QTest::newRow("the user turns it off in the field: left so")
        << QStringList{"focus", "/ic/1 en", "/ic/1 ja", "ok", "/ic/1 en"} << activate;
    QTest::newRow("turned off, then the focus comes again")
        << QStringList{"focus", "/ic/1 en", "/ic/1 ja", "ok", "/ic/1 en", "leave", "focus"}
        << QStringList{"Activate /ic/1", "Activate /ic/1"};
    QTest::newRow("one Activate at a time")
        << QStringList{"focus", "/ic/1 en", "/ic/1 en", "focus"} << activate;
    QTest::newRow("no Japanese field has the focus") << QStringList{"/ic/1 en"} << QStringList();
    QTest::newRow("the field lost the focus before the report")
        << QStringList{"focus", "leave", "/ic/1 en"} << QStringList();
    QTest::newRow("another program got the focus before the report")
        << QStringList{"focus", "window off", "/ic/1 en"} << QStringList();
    QTest::newRow("a report that came while away proves nothing")
        << QStringList{"focus", "window off", "/ic/1 en", "window on", "focus"} << QStringList();
    QTest::newRow("a report from before leaving proves nothing")
        << QStringList{"/ic/1 en", "window off", "window on", "focus"} << QStringList();
    QTest::newRow("back from another program, reported again")
        << QStringList{"/ic/1 en", "window off", "window on", "focus", "/ic/1 en"} << activate;
    QTest::newRow("fcitx5 started after the focus came: its new context")
        << QStringList{"focus", "/ic/1 ja", "/ic/2 en"} << QStringList{"Activate /ic/2"};
    QTest::newRow("fcitx5 restarted: the same path from another daemon")
        << QStringList{"focus", ":1.5 /ic/1 ja", ":1.9 /ic/1 en"} << QStringList{"Activate /ic/1"};
    // Trace: "focus" takes nothing. "/ic/1 en" takes Activate. "ok" with no Japanese report after
    // it takes FocusIn. The next "/ic/1 en" takes Activate again, and the second "ok" takes
    // Select.
    QTest::newRow("Activate missed our context: focused again once")
        << QStringList{"focus", "/ic/1 en", "ok", "/ic/1 en", "ok"}
        << QStringList{"Activate /ic/1", "FocusIn /ic/1", "Activate /ic/1", "Select /ic/1"};
    // A group of several input methods whose own choice, DefaultIM, is not Japanese.
    QTest::newRow("Activate turned on another language: the Japanese one is selected")
        << QStringList{"focus", "/ic/1 en", "/ic/1 de", "ok", "/ic/1 ja", "ok"}
        << QStringList{"Activate /ic/1", "Select /ic/1"};
    QTest::newRow("already on in another language: selected once focused again")
        << QStringList{"focus", "/ic/1 de", "ok", "/ic/1 de", "ok", "/ic/1 ja", "ok"}
        << QStringList{"Activate /ic/1", "FocusIn /ic/1", "Activate /ic/1", "Select /ic/1"};
    QTest::newRow("no Japanese input method in the group: nothing more")
        << QStringList{"focus", "/ic/1 en", "/ic/1 de", "ok", "fail", "/ic/1 de"}
        << QStringList{"Activate /ic/1", "Select /ic/1"};
    QTest::newRow("selected, yet not Japanese: nothing more")
        << QStringList{"focus", "/ic/1 en", "/ic/1 de", "ok", "/ic/1 de", "ok", "/ic/1 de"}
        << QStringList{"Activate /ic/1", "Select /ic/1"};
    QTest::newRow("left while the selection was due: nothing")
        << QStringList{"focus", "/ic/1 en", "/ic/1 de", "leave", "ok"}
        << QStringList{"Activate /ic/1"};
    QTest::newRow("Activate missed after we left: nothing more")
        << QStringList{"focus", "/ic/1 en", "window off", "ok"} << activate;
    QTest::newRow("Activate missed after the field lost the focus: nothing more")
        << QStringList{"focus", "/ic/1 en", "leave", "ok"} << activate;
    QTest::newRow("Activate failed: until the next arrival")
        << QStringList{"focus", "/ic/1 en", "fail", "/ic/1 en", "focus"}
        << QStringList{"Activate /ic/1", "Activate /ic/1"};
}

void tst_Fcitx5InputMethod::whenActivateGoesOut()
{
    QFETCH(QStringList, events);
    QFETCH(QStringList, calls);

    // No bus here. The switch starts with our window focused, as each row assumes, and only
    // "window off" takes that away.
    Fcitx5Switch fcitx5Switch;
    fcitx5Switch.setWindowFocused(true);
    QStringList taken;
    for (const QString &event : std::as_const(events)) {
        if (event == QLatin1String("focus")) {
            fcitx5Switch.focusArrived();
        } else if (event == QLatin1String("leave")) {
            fcitx5Switch.focusLeft();
        } else if (event.startsWith(QLatin1String("window"))) {
            fcitx5Switch.setWindowFocused(event.endsWith(QLatin1String("on")));
        } else if (event == QLatin1String("ok") || event == QLatin1String("fail")) {
            fcitx5Switch.callAnswered(event == QLatin1String("ok"));
        } else {
            // A report of two words gets the daemon ":1.1" put in front: "/ic/1 en" becomes
            // (":1.1", "/ic/1", "en"). Three words, as in the restart row, keep their own daemon.
            QStringList report = event.split(QLatin1Char(' '));
            if (report.size() == 2)
                report.prepend(QStringLiteral(":1.1"));
            fcitx5Switch.currentImReported(report.at(0), report.at(1), report.at(2));
        }
        // At most one call is taken per event; None adds nothing to taken.
        const Fcitx5Call call = fcitx5Switch.takeNextCall();
        static const QHash<Fcitx5Call, QString> names{
            {Fcitx5Call::Activate, QStringLiteral("Activate ")},
            {Fcitx5Call::FocusIn, QStringLiteral("FocusIn ")},
            {Fcitx5Call::SelectJapanese, QStringLiteral("Select ")}};
        // The entry names the call and the context path the switch holds when it is taken.
        if (call != Fcitx5Call::None)
            taken.append(names.value(call) + fcitx5Switch.path());
    }
    QCOMPARE(taken, calls);
}

void tst_Fcitx5InputMethod::activateReachesOurContext_data()
{
    QTest::addColumn<int>("activateReachesFrom");
    QTest::addColumn<QString>("groupsChoice");
    QTest::addColumn<QStringList>("calls");
    const QString anthy = QStringLiteral("anthy");
    QTest::newRow("at once") << 1 << anthy << QStringList{"Activate"};
    // Activate's first call does not reach the context, so the adapter sends FocusIn before it
    // calls Activate again.
    QTest::newRow("after our context was focused again")
        << 2 << anthy << QStringList{"Activate", "FocusIn", "Activate"};
    // Activate turns on German; the adapter then names anthy, the group's Japanese input method,
    // itself.
    QTest::newRow("the group's own choice is German")
        << 1 << QStringLiteral("keyboard-de") << QStringList{"Activate", "SetCurrentIM anthy"};
}

// Through a private bus: the adapter hears fcitx5's report on the plugin's connection and
// sends its calls on that same connection, so that they follow the plugin's FocusIn.
void tst_Fcitx5InputMethod::activateReachesOurContext()
{
    QFETCH(int, activateReachesFrom);
    QFETCH(QString, groupsChoice);
    QFETCH(QStringList, calls);
    // Both the item and its list must be known to QtDBus before InputMethodGroupInfo marshals
    // them.
    qDBusRegisterMetaType<GroupItem>();
    qDBusRegisterMetaType<QList<GroupItem>>();

    PrivateBus bus;
    // Needs a dbus-daemon; without one the test is skipped, not failed.
    if (!bus.isValid())
        QSKIP("no dbus-daemon to run a private bus");
    // The switch's rows show calls go out only while our window has the keyboard focus, so the
    // test first waits for an active window.
    QWidget window;
    window.show();
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));

    // The plugin's connection: its unique name is where reports go and is the sender every logged
    // call must show.
    const QDBusConnection plugin = bus.connect(QStringLiteral("fcitx"));
    QDBusConnection own = bus.connect(QStringLiteral("fake fcitx5"));
    FakeFcitx5 fcitx5(own, plugin.baseService());
    fcitx5.activateReachesFrom = activateReachesFrom;
    fcitx5.groupsChoice = groupsChoice;
    // With keyboard-de as well, the German row has something other than anthy to turn on, and
    // anthy is still there to be picked.
    fcitx5.groupItems
        = {QStringLiteral("keyboard-us"), QStringLiteral("keyboard-de"), QStringLiteral("anthy")};
    FakeController controller(&fcitx5);
    FakeContext context(&fcitx5);
    QVERIFY(own.registerObject(QStringLiteral("/controller"), &controller,
                               QDBusConnection::ExportAllSlots));
    QVERIFY(own.registerObject(kContextPath, &context, QDBusConnection::ExportAllSlots));

    {
        // The adapter lives only in this block, so it is destroyed while the fakes and the bus are
        // still there.
        Fcitx5InputMethod inputMethod;
        inputMethod.openHiragana();
        // The first report says "en" for keyboard-us, which, once the adapter is opening, starts
        // Activate.
        fcitx5.report();
        QStringList expected;
        // " from " and the plugin's name are added to each expected call, which shows they were
        // all sent on the plugin's connection.
        for (const QString &call : std::as_const(calls))
            expected.append(call + QStringLiteral(" from ") + plugin.baseService());
        QTRY_COMPARE(fcitx5.calls, expected);
        // Every row ends on anthy, whether Activate or SetCurrentIM got it there.
        QCOMPARE(fcitx5.inputMethod, QStringLiteral("anthy"));
    }
}

void tst_Fcitx5InputMethod::japaneseInputMethodOfAGroup_data()
{
    QTest::addColumn<QStringList>("items");
    QTest::addColumn<QString>("japanese");
    QTest::newRow("after layouts and another language")
        << QStringList{"keyboard-us", "pinyin", "keyboard-de", "mozc"} << "mozc";
    QTest::newRow("the first of two, in the group's order")
        << QStringList{"keyboard-us", "skk", "anthy"} << "skk";
    QTest::newRow("kkc") << QStringList{"keyboard-us", "kkc"} << "kkc";
    // keyboard-jp is a layout, not an input method, so the result is empty.
    QTest::newRow("a Japanese layout is no input method")
        << QStringList{"keyboard-us", "keyboard-jp"} << QString();
    // An empty group gives an empty string.
    QTest::newRow("an empty group") << QStringList() << QString();
}

void tst_Fcitx5InputMethod::japaneseInputMethodOfAGroup()
{
    QFETCH(QStringList, items);
    QFETCH(QString, japanese);
    // Static: the list alone decides, with no bus or state.
    QCOMPARE(Fcitx5Switch::japaneseInputMethodIn(items), japanese);
}

QTEST_MAIN(tst_Fcitx5InputMethod)
#include "tst_fcitx5inputmethod.moc"

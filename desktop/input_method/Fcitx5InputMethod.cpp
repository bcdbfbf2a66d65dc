#include "desktop/input_method/Fcitx5InputMethod.h"

#include "desktop/input_method/InputMethodLog.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QGuiApplication>
#include <QTimer>
#include <QWindow>

namespace {

// The name that fcitx5-qt (5.0) gives its connection to the session bus. It exists from the
// moment Qt loads the plugin, whether fcitx5 runs or not, and is only looked up here, never
// opened.
const QString kPluginConnection = QStringLiteral("fcitx");
const QString kContextInterface = QStringLiteral("org.fcitx.Fcitx.InputContext1");
const QString kCurrentIm = QStringLiteral("CurrentIM");
// fcitx5 answers at once, unless the machine is busy.
constexpr int kCallTimeoutMs = 5000;

QDBusConnection pluginConnection()
{
    return QDBusConnection(kPluginConnection);
}

// The names in InputMethodGroupInfo's answer: (layout, [(name, layout), ...]).
QStringList groupItems(const QDBusMessage &reply)
{
    QStringList names;
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().size() < 2)
        return names;
    const QDBusArgument items = qvariant_cast<QDBusArgument>(reply.arguments().at(1));
    if (items.currentType() != QDBusArgument::ArrayType)
        return names;
    items.beginArray();
    while (!items.atEnd()) {
        QString name;
        QString layout;
        items.beginStructure();
        items >> name >> layout;
        items.endStructure();
        names.append(name);
    }
    items.endArray();
    return names;
}

void logError(const QDBusMessage &reply)
{
    if (reply.type() == QDBusMessage::ErrorMessage)
        qCWarning(inputMethodLog).noquote() << "fcitx5:" << reply.errorMessage();
}

} // namespace

Fcitx5InputMethod::Fcitx5InputMethod()
{
    m_switch.setWindowFocused(QGuiApplication::focusWindow() != nullptr);
    connect(qGuiApp, &QGuiApplication::focusWindowChanged, this,
            [this](QWindow *window) { m_switch.setWindowFocused(window != nullptr); });
    listen();
}

Fcitx5InputMethod::~Fcitx5InputMethod()
{
    if (m_listening)
        pluginConnection().disconnect(QString(), QString(), kContextInterface, kCurrentIm, this,
                                      SLOT(takeCurrentIm(QDBusMessage)));
}

void Fcitx5InputMethod::listen()
{
    QDBusConnection connection = pluginConnection();
    if (m_listening || !connection.isConnected())
        return;
    // From any sender on any path: fcitx5 sends CurrentIM to this connection only, which holds
    // only our contexts. A named sender would cost a blocking GetNameOwner.
    m_listening = connection.connect(QString(), QString(), kContextInterface, kCurrentIm, this,
                                     SLOT(takeCurrentIm(QDBusMessage)));
}

void Fcitx5InputMethod::openHiragana()
{
    listen();
    m_switch.focusArrived();
    // Qt tells its plugin of the new focus after this event: the plugin's FocusIn goes first.
    QTimer::singleShot(0, this, [this] { send(m_switch.takeNextCall()); });
}

void Fcitx5InputMethod::cancelOpening()
{
    m_switch.focusLeft();
}

void Fcitx5InputMethod::takeCurrentIm(const QDBusMessage &signal)
{
    // CurrentIM(name, unique name, language code).
    const QList<QVariant> arguments = signal.arguments();
    if (arguments.size() < 3)
        return;
    qCDebug(inputMethodLog).noquote()
        << "fcitx5: context" << signal.path() << "on" << arguments.at(0).toString();
    m_switch.currentImReported(signal.service(), signal.path(), arguments.at(2).toString());
    send(m_switch.takeNextCall());
}

void Fcitx5InputMethod::send(Fcitx5Call call)
{
    switch (call) {
    case Fcitx5Call::None:
        return;
    case Fcitx5Call::SelectJapanese:
        selectJapanese();
        return;
    case Fcitx5Call::Activate:
        qCDebug(inputMethodLog).noquote() << "fcitx5: Activate for" << m_switch.path();
        callController(QStringLiteral("Activate"), {},
                       [this](const QDBusMessage &reply) { callAnswered(reply); });
        return;
    case Fcitx5Call::FocusIn:
        qCDebug(inputMethodLog).noquote() << "fcitx5: FocusIn for" << m_switch.path();
        callAsync(QDBusMessage::createMethodCall(m_switch.daemon(), m_switch.path(),
                                                 kContextInterface, QStringLiteral("FocusIn")),
                  [](const QDBusMessage &reply) { logError(reply); });
        return;
    }
}

void Fcitx5InputMethod::callAsync(QDBusMessage message,
                                  std::function<void(const QDBusMessage &)> onReply)
{
    // Never start an input method that the user does not run.
    message.setAutoStartService(false);
    auto *watcher
        = new QDBusPendingCallWatcher(pluginConnection().asyncCall(message, kCallTimeoutMs), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this,
            [onReply = std::move(onReply)](QDBusPendingCallWatcher *answered) {
                answered->deleteLater();
                onReply(answered->reply());
            });
}

void Fcitx5InputMethod::callController(const QString &method, const QList<QVariant> &arguments,
                                       std::function<void(const QDBusMessage &)> onReply)
{
    QDBusMessage message
        = QDBusMessage::createMethodCall(m_switch.daemon(), QStringLiteral("/controller"),
                                         QStringLiteral("org.fcitx.Fcitx.Controller1"), method);
    message.setArguments(arguments);
    callAsync(std::move(message), std::move(onReply));
}

void Fcitx5InputMethod::selectJapanese()
{
    // The current group, then its input methods, then the Japanese one among them.
    callController(
        QStringLiteral("CurrentInputMethodGroup"), {}, [this](const QDBusMessage &group) {
            if (group.type() != QDBusMessage::ReplyMessage || group.arguments().isEmpty())
                return callAnswered(group, false);
            callController(QStringLiteral("InputMethodGroupInfo"), {group.arguments().constFirst()},
                           [this](const QDBusMessage &info) { selectFrom(info); });
        });
}

void Fcitx5InputMethod::selectFrom(const QDBusMessage &groupInfo)
{
    const QString japanese = Fcitx5Switch::japaneseInputMethodIn(groupItems(groupInfo));
    if (japanese.isEmpty())
        return callAnswered(groupInfo, false);
    qCDebug(inputMethodLog).noquote() << "fcitx5: SetCurrentIM" << japanese;
    callController(QStringLiteral("SetCurrentIM"), {japanese},
                   [this](const QDBusMessage &reply) { callAnswered(reply); });
}

void Fcitx5InputMethod::callAnswered(const QDBusMessage &reply, bool ok)
{
    logError(reply);
    m_switch.callAnswered(ok && reply.type() == QDBusMessage::ReplyMessage);
    send(m_switch.takeNextCall());
}

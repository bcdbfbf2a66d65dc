#include "desktop/session/SingleInstance.h"

#include "desktop/session/InstanceNames.h"

#include <QDBusMessage>

namespace {

const QString kBusService = QStringLiteral("org.freedesktop.DBus");
const QString kBusPath = QStringLiteral("/org/freedesktop/DBus");
// Calls to the bus itself come back at once; a running Morvela answers from its event loop.
constexpr int kBusTimeoutMs = 1000;
constexpr int kActivateTimeoutMs = 3000;
// RequestName's flag DO_NOT_QUEUE and its answer PRIMARY_OWNER.
constexpr uint kDoNotQueue = 4;
constexpr uint kPrimaryOwner = 1;

} // namespace

SingleInstance::SingleInstance(const QString &listSetName, QObject *parent)
    : QObject(parent)
    , m_listSetName(listSetName)
{
}

SingleInstance::~SingleInstance()
{
    release();
}

SingleInstance::Start SingleInstance::claim(const QDBusConnection &bus, const Launch &launch)
{
    m_bus = bus;
    if (!m_bus.isConnected())
        return Start::Own;
    // Answering before the names are ours: a launch that finds them gets its answer.
    m_registered = m_bus.registerObject(QLatin1String(InstanceNames::kObjectPath), this,
                                        QDBusConnection::ExportScriptableSlots);
    if (!m_registered)
        return Start::Own;
    if (!requestName(m_listSetName)) {
        if (activateRunning(launch))
            return Start::HandedOver;
        // Its owner is ending or does not answer: this launch must not come to nothing.
        return Start::Own;
    }
    // The desktop's activation reaches the first program, whatever lists it reads.
    requestName(QLatin1String(InstanceNames::kApplicationId));
    return Start::Own;
}

void SingleInstance::release()
{
    for (const QString &name : std::as_const(m_owned)) {
        QDBusMessage message = QDBusMessage::createMethodCall(kBusService, kBusPath, kBusService,
                                                              QStringLiteral("ReleaseName"));
        message << name;
        m_bus.call(message, QDBus::Block, kBusTimeoutMs);
    }
    m_owned.clear();
    if (m_registered)
        m_bus.unregisterObject(QLatin1String(InstanceNames::kObjectPath));
    m_registered = false;
}

void SingleInstance::Activate(const QVariantMap &platformData)
{
    // On X11 the start-up id carries the launch's time, which lets the window manager give
    // the focus; an XDG activation token alone means nothing to an X window.
    emit activationRequested(startupIdIn(platformData));
}

QByteArray SingleInstance::startupIdIn(const QVariantMap &platformData)
{
    // Any caller on the bus may send anything: only a string of the length and characters
    // that launchers give goes on to the window manager, which may work long on a long one.
    const QVariant id = platformData.value(QStringLiteral("desktop-startup-id"));
    if (id.metaType() != QMetaType::fromType<QString>())
        return {};
    const QString text = id.toString();
    if (text.size() > kLongestStartupId)
        return {};
    for (const QChar c : text) {
        if (c.unicode() < 0x20 || c.unicode() > 0x7e)
            return {};
    }
    return text.toLatin1();
}

bool SingleInstance::requestName(const QString &name)
{
    QDBusMessage message = QDBusMessage::createMethodCall(kBusService, kBusPath, kBusService,
                                                          QStringLiteral("RequestName"));
    message << name << kDoNotQueue;
    const QDBusMessage reply = m_bus.call(message, QDBus::Block, kBusTimeoutMs);
    const bool owned = reply.type() == QDBusMessage::ReplyMessage && !reply.arguments().isEmpty()
        && reply.arguments().constFirst().toUInt() == kPrimaryOwner;
    if (owned)
        m_owned.append(name);
    return owned;
}

bool SingleInstance::activateRunning(const Launch &launch)
{
    QVariantMap platformData;
    if (!launch.startupId.isEmpty())
        platformData.insert(QStringLiteral("desktop-startup-id"),
                            QString::fromUtf8(launch.startupId));
    if (!launch.activationToken.isEmpty())
        platformData.insert(QStringLiteral("activation-token"),
                            QString::fromUtf8(launch.activationToken));
    QDBusMessage message = QDBusMessage::createMethodCall(
        m_listSetName, QLatin1String(InstanceNames::kObjectPath),
        QStringLiteral("org.freedesktop.Application"), QStringLiteral("Activate"));
    message << platformData;
    message.setAutoStartService(false);
    return m_bus.call(message, QDBus::Block, kActivateTimeoutMs).type()
        == QDBusMessage::ReplyMessage;
}

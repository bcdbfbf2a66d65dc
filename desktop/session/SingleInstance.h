#pragma once

#include <QByteArray>
#include <QDBusConnection>
#include <QObject>
#include <QString>
#include <QVariantMap>

// One Morvela per session and list files: the first program takes the names of
// InstanceNames on the session bus and answers org.freedesktop.Application there; a later
// launch for the same lists hands itself to that program, which comes forward, and ends.
class SingleInstance final : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Application")

public:
    enum class Start {
        // This program shows its window: it runs alone, or no bus can tell otherwise.
        Own,
        // A running Morvela for the same lists took this launch: this program ends.
        HandedOver,
    };

    // What a launcher gave the program to let its window come forward.
    struct Launch
    {
        QByteArray startupId; // DESKTOP_STARTUP_ID, for X11
        QByteArray activationToken; // XDG_ACTIVATION_TOKEN, for Wayland
    };

    explicit SingleInstance(const QString &listSetName, QObject *parent = nullptr);
    ~SingleInstance() override;

    // Asked on bus before the first window shows. Never waits long: a bus or a program that
    // does not answer in time counts as none. It may run on another thread, while that thread's
    // own work goes on; the object answers Activate on its own thread, once that thread's loop
    // runs.
    Start claim(const QDBusConnection &bus, const Launch &launch);
    // The names go before the program ends, so that a launch meanwhile starts anew.
    void release();

    // The launcher's start-up id in an Activate's platform data: empty unless it is a string
    // of at most kLongestStartupId printable ASCII characters.
    static constexpr qsizetype kLongestStartupId = 255;
    static QByteArray startupIdIn(const QVariantMap &platformData);

public slots:
    // org.freedesktop.Application: a launch or the desktop asks for the window.
    Q_SCRIPTABLE void Activate(const QVariantMap &platformData);

signals:
    // Bring the window forward; startupId is the launcher's, empty when none was given.
    void activationRequested(const QByteArray &startupId);

private:
    bool requestName(const QString &name);
    bool activateRunning(const Launch &launch);

    QDBusConnection m_bus{QString()}; // none until claim()
    QString m_listSetName;
    QStringList m_owned;
    bool m_registered = false;
};

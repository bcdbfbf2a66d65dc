#pragma once

#include "desktop/input_method/Fcitx5Switch.h"
#include "desktop/input_method/InputMethod.h"

#include <QObject>
#include <QVariant>

#include <functional>

class QDBusMessage;

// fcitx5, reached through the session-bus connection of Qt's fcitx5 plugin: only calls on
// that connection can reach our own input context, and fcitx5 reports our context on it.
// When Activate goes out is Fcitx5Switch's business.
class Fcitx5InputMethod final : public QObject, public InputMethod
{
    Q_OBJECT

public:
    Fcitx5InputMethod();
    ~Fcitx5InputMethod() override;

    void openHiragana() override;
    void cancelOpening() override;

private slots:
    void takeCurrentIm(const QDBusMessage &signal);

private:
    void listen();
    void send(Fcitx5Call call);
    void selectJapanese();
    void selectFrom(const QDBusMessage &groupInfo);
    // The answer to Activate, or the selection's last; with ok false, the selection found no
    // Japanese input method. The next call follows.
    void callAnswered(const QDBusMessage &reply, bool ok = true);
    void callAsync(QDBusMessage message, std::function<void(const QDBusMessage &)> onReply);
    void callController(const QString &method, const QList<QVariant> &arguments,
                        std::function<void(const QDBusMessage &)> onReply);

    Fcitx5Switch m_switch;
    bool m_listening = false;
};

#pragma once

#include <QString>
#include <QStringList>

// What fcitx5 has to be sent next for our input context.
enum class Fcitx5Call {
    None,
    // Controller1.Activate: turns on the input method of the context fcitx5 focused last.
    Activate,
    // InputContext1.FocusIn on our own context, which fcitx5 has stopped seeing focused.
    FocusIn,
    // Controller1.SetCurrentIM with the Japanese input method of the current group: Activate
    // turned on another of the group's, or our context was on one already.
    SelectJapanese,
};

// When Controller1.Activate reaches our own input context. No fcitx5 call names a context:
// Activate works on the one that fcitx5 focused last. fcitx5 answers every FocusIn of a
// context, and every change of its input method, with a CurrentIM signal to the context's
// owner, which is the connection of Qt's fcitx5 plugin. Once such a signal has come while our
// window has the focus, fcitx5 has seen our context focused, and an Activate sent on that
// same connection is read after the plugin's FocusIn.
//
// Each arrival of the focus in a Japanese field runs through the states below, one call at a
// time; fcitx5 reporting our context in Japanese ends it wherever it stands.
class Fcitx5Switch final
{
public:
    // One of our Japanese fields received the keyboard focus.
    void focusArrived();
    // It lost the focus: nothing still pending may switch now.
    void focusLeft();
    // Whether one of our windows has the keyboard focus.
    void setWindowFocused(bool focused);
    // fcitx5 (the daemon of that bus name) reported the input method of our context at path,
    // with its language code.
    void currentImReported(const QString &daemon, const QString &path, const QString &languageCode);
    // fcitx5 answered the call on its way (Activate or the Japanese input method's selection),
    // or it failed, also when the group has no Japanese input method.
    void callAnswered(bool ok);

    // The Japanese input method among a group's, in the group's order; empty when none.
    static QString japaneseInputMethodIn(const QStringList &groupItems);

    // The call due now, if any; it counts as sent.
    Fcitx5Call takeNextCall();

    // Where the call goes: the daemon and our context that the last CurrentIM named.
    QString daemon() const { return m_daemon; }
    QString path() const { return m_path; }

private:
    enum class State {
        // No arrival of the focus to answer, and no call on its way.
        Idle,
        // No arrival to answer; the answer of a call still on its way changes nothing.
        Draining,
        // Activate goes out once fcitx5 has reported our context while our window has the
        // focus.
        AwaitingReport,
        Activating,
        // Activate found no focused context of ours: FocusIn on it goes out next.
        FocusInDue,
        // FocusIn went out; Activate goes out again once fcitx5 reports our context.
        AwaitingReportAgain,
        ActivatingAgain,
        // Activate turned on an input method that is not Japanese, or found ours on already:
        // the Japanese one of the group is chosen once our context is reported.
        SelectionDue,
        Selecting,
    };

    bool callOnItsWay() const;
    // The focus arrived, or a new context of ours appeared while it stays: from the start,
    // behind a call still on its way.
    void startArrival();
    // The call of the next state, once fcitx5 has shown it sees our context focused.
    Fcitx5Call send(State next, Fcitx5Call call);

    State m_state = State::Idle;
    // What is known of the desktop, apart from the state.
    bool m_windowFocused = false;
    bool m_fieldFocused = false;
    // fcitx5 has reported our context since our window got the focus.
    bool m_contextSeen = false;
    // ... and while the call on its way was: it reached our context.
    bool m_reportedDuringCall = false;
    QString m_daemon;
    QString m_path;
    QString m_languageCode;
};

#include "desktop/input_method/Fcitx5Switch.h"

#include "desktop/input_method/InputMethodLog.h"

namespace {

bool isJapanese(const QString &languageCode)
{
    return languageCode == QLatin1String("ja") || languageCode.startsWith(QLatin1String("ja_"));
}

// fcitx5's Japanese input methods, by the names its groups list them under.
const QStringList kJapaneseInputMethods{QStringLiteral("anthy"), QStringLiteral("mozc"),
                                        QStringLiteral("skk"), QStringLiteral("kkc")};

} // namespace

bool Fcitx5Switch::callOnItsWay() const
{
    return m_state == State::Draining || m_state == State::Activating
        || m_state == State::ActivatingAgain || m_state == State::Selecting;
}

void Fcitx5Switch::startArrival()
{
    // A selection already due stays so: it needs no Activate first.
    if (m_state == State::SelectionDue)
        return;
    // One call at a time: the first Activate waits for the answer of one still on its way,
    // which then counts as its own.
    m_state = callOnItsWay() ? State::Activating : State::AwaitingReport;
}

void Fcitx5Switch::focusArrived()
{
    m_fieldFocused = true;
    startArrival();
}

void Fcitx5Switch::focusLeft()
{
    m_fieldFocused = false;
    m_state = callOnItsWay() ? State::Draining : State::Idle;
}

void Fcitx5Switch::setWindowFocused(bool focused)
{
    m_windowFocused = focused;
    // While another program has the focus, fcitx5 focuses its contexts: only a report that
    // comes after our window got the focus back tells that fcitx5 saw ours focused.
    if (!focused)
        m_contextSeen = false;
}

void Fcitx5Switch::currentImReported(const QString &daemon, const QString &path,
                                     const QString &languageCode)
{
    // A late answer to a FocusIn from before our window lost the focus.
    if (!m_windowFocused)
        return;
    // A context not reported before, while a field has the focus: fcitx5 was started or
    // restarted after the focus arrived, and the plugin made a new context.
    if (m_fieldFocused && (daemon != m_daemon || path != m_path))
        startArrival();
    if (callOnItsWay())
        m_reportedDuringCall = true;
    m_contextSeen = true;
    m_daemon = daemon;
    m_path = path;
    m_languageCode = languageCode;
}

void Fcitx5Switch::callAnswered(bool ok)
{
    const State answered = m_state;
    if (!callOnItsWay())
        return;
    m_state = State::Idle;
    if (answered == State::Draining || !ok)
        return;
    if (answered == State::Selecting) {
        qCWarning(inputMethodLog).noquote() << "fcitx5: no Japanese input method on" << m_path;
        return;
    }
    // fcitx5 reports the new input method before it answers Activate. A report on the way,
    // and the arrival not ended by it: Activate turned on the group's own choice, which is
    // not Japanese.
    if (m_reportedDuringCall && m_windowFocused) {
        m_state = State::SelectionDue;
        return;
    }
    // No report: Activate found no focused context of ours. fcitx5 sometimes unfocuses a
    // fresh context right after its FocusIn (seen after fcitx5 had stalled) while Qt keeps it
    // focused, so our context is focused again, once, and Activate follows its report. When
    // that finds nothing to turn on either, our context is on already, with another input
    // method than the Japanese one.
    if (!m_windowFocused) {
        qCWarning(inputMethodLog).noquote() << "fcitx5: Activate did not reach" << m_path;
        return;
    }
    if (answered == State::ActivatingAgain) {
        m_state = State::SelectionDue;
        return;
    }
    m_state = State::FocusInDue;
    m_contextSeen = false;
}

Fcitx5Call Fcitx5Switch::send(State next, Fcitx5Call call)
{
    m_state = next;
    m_reportedDuringCall = false;
    return call;
}

Fcitx5Call Fcitx5Switch::takeNextCall()
{
    if (m_state == State::FocusInDue) {
        m_state = State::AwaitingReportAgain;
        return Fcitx5Call::FocusIn;
    }
    if (m_state == State::Idle || m_state == State::Draining || !m_contextSeen || !m_windowFocused)
        return Fcitx5Call::None;
    if (isJapanese(m_languageCode)) {
        m_state = callOnItsWay() ? State::Draining : State::Idle;
        return Fcitx5Call::None;
    }
    switch (m_state) {
    case State::AwaitingReport:
        return send(State::Activating, Fcitx5Call::Activate);
    case State::AwaitingReportAgain:
        return send(State::ActivatingAgain, Fcitx5Call::Activate);
    case State::SelectionDue:
        return send(State::Selecting, Fcitx5Call::SelectJapanese);
    default:
        return Fcitx5Call::None;
    }
}

QString Fcitx5Switch::japaneseInputMethodIn(const QStringList &groupItems)
{
    for (const QString &item : groupItems) {
        if (kJapaneseInputMethods.contains(item))
            return item;
    }
    return {};
}

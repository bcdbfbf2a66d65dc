#include "main_window/MeterDisplay.h"

#include "core/meter/TickCounter.h"
#include "main_window/Composition.h"
#include "ui_MainWindow.h"
#include "widgets/events/HandlerGuard.h"
#include "widgets/events/KeyDownHook.h"

#include <QInputMethodEvent>
#include <QTextBlock>
#include <QTextLayout>

#include <functional>

namespace {

// Keys that an input method takes reach the box as input-method events, not as key
// presses. Each event that changes the pre-edit text or commits text is one key press,
// so that typing through an input method is measured like typing without one.
class InputMethodKeyFilter final : public QObject
{
public:
    InputMethodKeyFilter(QPlainTextEdit *box, std::function<void()> keyDown)
        : QObject(box)
        , m_box(box)
        , m_keyDown(std::move(keyDown))
    {
    }

    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::InputMethod
            && changesText(*static_cast<QInputMethodEvent *>(event)))
            runGuarded(m_keyDown);
        return false;
    }

private:
    bool changesText(const QInputMethodEvent &event) const
    {
        if (!event.commitString().isEmpty())
            return true;
        // The filter runs first: the box still holds the pre-edit text of the last event.
        const QTextLayout *layout = m_box->textCursor().block().layout();
        const QString shown = layout ? layout->preeditAreaText() : QString();
        return event.preeditString() != shown;
    }

    QPlainTextEdit *m_box;
    std::function<void()> m_keyDown;
};

} // namespace

MeterDisplay::MeterDisplay(Ui::MainWindow &controls, const Composition &composition,
                           QWidget *window)
    : m_controls(controls)
    , m_composition(composition)
{
    QPlainTextEdit *box = controls.compositionBox;
    KeyDownHook::install(box, [this](QKeyEvent *) { countKeyDown(); });
    box->installEventFilter(new InputMethodKeyFilter(box, [this] { countKeyDown(); }));
    connectGuarded(box, &QPlainTextEdit::textChanged, this, &MeterDisplay::updateCharacterCount);
    m_clockTimer.setParent(window);
    m_clockTimer.setObjectName(QStringLiteral("clockTimer"));
    m_clockTimer.setInterval(1000);
    connectGuarded(&m_clockTimer, &QTimer::timeout, this, &MeterDisplay::tick);
}

void MeterDisplay::start()
{
    m_meter.start(TickCounter::milliseconds());
    // Only now: a tick while a start-up error is shown would put the uptime on the clock.
    m_clockTimer.start();
}

void MeterDisplay::countKeyDown()
{
    // Every key counts, whatever it is.
    m_meter.keyDown();
}

void MeterDisplay::updateCharacterCount()
{
    m_controls.characterCount->setText(
        TypingMeter::characterCountText(m_composition.box().textLength()));
}

void MeterDisplay::tick()
{
    const TypingMeter::Display shown = m_meter.tick(TickCounter::milliseconds());
    if (shown.perSecond)
        m_controls.keysPerSecond->setText(*shown.perSecond);
    if (shown.perMinute)
        m_controls.keysPerMinute->setText(*shown.perMinute);
    m_controls.clockLabel->setText(shown.clock);
}

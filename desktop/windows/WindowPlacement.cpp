#include "desktop/windows/WindowPlacement.h"

#include <QEvent>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <QWindow>

namespace {

// How long after its first exposure a window is kept at its place: a window manager may
// frame and place a new window late, after it has been shown.
constexpr int kSettleMs = 1000;
// Never a tug of war with a window manager that insists on a place of its own.
constexpr int kMostCorrections = 8;

enum class Rule { Centre, KeepOnScreen };

class FirstShowPlacer final : public QObject
{
public:
    FirstShowPlacer(QWidget *window, Rule rule)
        : QObject(window)
        , m_window(window)
        , m_rule(rule)
    {
        window->installEventFilter(this);
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == m_window && event->type() == QEvent::Show && !m_handle) {
            // Placed before it appears; the frame is not known yet.
            m_handle = m_window->windowHandle();
            if (m_handle)
                m_handle->installEventFilter(this);
            place();
        } else if (m_handle && watched == m_handle && event->type() == QEvent::Expose
                   && !m_settling) {
            // From the first exposure on the frame is known; it is placed again, and kept
            // there for as long as the window manager may still move it.
            m_settling = true;
            QTimer::singleShot(kSettleMs, this, &FirstShowPlacer::settle);
            place();
        } else if (watched == m_window && m_settling
                   && (event->type() == QEvent::Move || event->type() == QEvent::Resize)) {
            place();
        }
        return false;
    }

private:
    // Once more with the frame as the window system has it by now: it may have told the
    // frame's margins late, after the last move.
    void settle()
    {
        place();
        deleteLater();
    }

    // The frame as far as the window system has told it, never smaller than the window
    // itself. Once shown, the native window knows it first: the widget may not hear of
    // margins that the window manager set without moving the window.
    QRect frame() const
    {
        QRect frame = m_settling ? m_handle->frameGeometry() : m_window->frameGeometry();
        frame.setSize(frame.size().expandedTo(m_window->size()));
        return frame;
    }

    // A window larger than its screen is made smaller, as far as it can be, so that its
    // title bar and edges stay within reach.
    void fitInto(const QRect &area)
    {
        const QSize room = area.size() - (frame().size() - m_window->size());
        if (m_window->width() <= room.width() && m_window->height() <= room.height())
            return;
        m_window->setMinimumSize(m_window->minimumSize().boundedTo(room));
        m_window->setMaximumSize(m_window->maximumSize().boundedTo(room));
        m_window->resize(m_window->size().boundedTo(room));
    }

    void place()
    {
        const QScreen *screen = m_window->screen();
        if (!screen || m_corrections >= kMostCorrections)
            return;
        const QRect area = screen->geometry();
        fitInto(area);
        const QRect now = frame();
        const QPoint place = m_rule == Rule::Centre ? WindowPlacement::centred(area, now.size())
                                                    : WindowPlacement::within(area, now);
        if (now.topLeft() == place)
            return;
        if (m_settling) {
            ++m_corrections;
            m_handle->setFramePosition(place);
        } else {
            m_window->move(place);
        }
    }

    QWidget *m_window;
    Rule m_rule;
    QWindow *m_handle = nullptr;
    bool m_settling = false;
    int m_corrections = 0;
};

} // namespace

namespace WindowPlacement {

QPoint centred(const QRect &screen, const QSize &frameSize)
{
    const int left = screen.left() + (screen.width() - frameSize.width()) / 2;
    const int top = screen.top() + (screen.height() - frameSize.height()) / 2;
    return {qMax(screen.left(), left), qMax(screen.top(), top)};
}

QPoint within(const QRect &screen, const QRect &frame)
{
    const int left = qMin(frame.left(), screen.left() + screen.width() - frame.width());
    const int top = qMin(frame.top(), screen.top() + screen.height() - frame.height());
    return {qMax(screen.left(), left), qMax(screen.top(), top)};
}

void centreOnFirstShow(QWidget *window)
{
    new FirstShowPlacer(window, Rule::Centre);
}

void keepOnScreenOnFirstShow(QWidget *window)
{
    new FirstShowPlacer(window, Rule::KeepOnScreen);
}

} // namespace WindowPlacement

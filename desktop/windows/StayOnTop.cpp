#include "desktop/windows/StayOnTop.h"

#include <QApplication>
#include <QVariant>
#include <QWidget>
#include <QWindow>

namespace {

// How many withdrawals of a window's place are not restored yet.
constexpr char kWithdrawnProperty[] = "morvelaStayOnTopWithdrawn";

int withdrawals(const QWidget *window)
{
    return window->property(kWithdrawnProperty).toInt();
}

// Only the native window changes: setting the widget's flags would hide a shown window.
void setWithdrawals(QWidget *window, int count)
{
    window->setProperty(kWithdrawnProperty, count);
    if (QWindow *handle = window->windowHandle()) {
        const bool asks = window->windowFlags().testFlag(Qt::WindowStaysOnTopHint);
        handle->setFlag(Qt::WindowStaysOnTopHint, asks && count == 0);
    }
}

} // namespace

namespace StayOnTop {

void withdraw(QWidget *window)
{
    setWithdrawals(window, withdrawals(window) + 1);
}

void restore(QWidget *window)
{
    setWithdrawals(window, qMax(0, withdrawals(window) - 1));
}

ModalInFront::ModalInFront(const QWidget *modal)
{
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (widget == modal || !widget->isVisible()
            || !widget->windowFlags().testFlag(Qt::WindowStaysOnTopHint))
            continue;
        withdraw(widget);
        m_withdrawn.append(widget);
    }
}

ModalInFront::~ModalInFront()
{
    for (const QPointer<QWidget> &window : std::as_const(m_withdrawn)) {
        if (window)
            restore(window);
    }
}

} // namespace StayOnTop

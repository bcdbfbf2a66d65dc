#pragma once

#include <QList>
#include <QPointer>

class QWidget;

// The always-on-top place of the program's windows. A window asks for it with
// Qt::WindowStaysOnTopHint among its widget flags and holds it unless it has been withdrawn:
// for a modal window in front, or while another program is active. Withdrawals are counted:
// the window is on top again only once each has been restored.
namespace StayOnTop {

// Withdraws the place from a shown window; its widget flags still ask for the place.
void withdraw(QWidget *window);
// Restores one withdrawal.
void restore(QWidget *window);

// For as long as it lives, every shown window but modal that asks for the place gives it
// up, so that modal stands in front of them.
class ModalInFront final
{
public:
    explicit ModalInFront(const QWidget *modal);
    ~ModalInFront();
    ModalInFront(const ModalInFront &) = delete;
    ModalInFront &operator=(const ModalInFront &) = delete;

private:
    QList<QPointer<QWidget>> m_withdrawn;
};

} // namespace StayOnTop

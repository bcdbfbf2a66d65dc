/*
 * Frames the About and usage dialogs and runs them modal. setUp fixes the frame's buttons and
 * client size, has the window centred when it first shows, and installs a filter that swallows a
 * plain Escape. exec then pushes the other always-on-top windows back for as long as the dialog
 * runs.
 */
#include "desktop/windows/ModalDialog.h"

#include "desktop/windows/StayOnTop.h"
#include "desktop/windows/WindowPlacement.h"

#include <QDialog>
#include <QKeyEvent>

namespace {

class EscapeFilter final : public QObject
{
public:
    explicit EscapeFilter(QObject *parent)
        : QObject(parent)
    {
    }

    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() != QEvent::KeyPress)
            return false;
        const auto *key = static_cast<QKeyEvent *>(event);
        // Only an Escape with no modifier is eaten, so QDialog never sees it and cannot reject on
        // it; every other key goes on to the dialog.
        return key->key() == Qt::Key_Escape && key->modifiers() == Qt::NoModifier;
    }
};

} // namespace

namespace ModalDialog {

void setUp(QDialog *dialog, const QSize &clientSize)
{
    dialog->setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                           | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    dialog->setFixedSize(clientSize);
    WindowPlacement::centreOnFirstShow(dialog);
    dialog->installEventFilter(new EscapeFilter(dialog));
}

int exec(QDialog *dialog)
{
    // inFront lives until exec returns, so the other windows get their place back only after the
    // dialog has closed.
    const StayOnTop::ModalInFront inFront(dialog);
    dialog->setWindowModality(Qt::ApplicationModal);
    return dialog->exec();
}

} // namespace ModalDialog

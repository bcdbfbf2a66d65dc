/*
 * Connects the main window's controls to the composition. The insert button inserts the text
 * line's text, and Enter in that line inserts it too. The copy button republishes the composition;
 * clear and undo each answer both a tool button and a menu action. Clicked and triggered signals
 * go through connectGuarded.
 */
#include "main_window/CompositionCommands.h"

#include "main_window/Composition.h"
#include "ui_MainWindow.h"
#include "widgets/events/HandlerGuard.h"
#include "widgets/events/KeyDownHook.h"

#include <QKeyEvent>

CompositionCommands::CompositionCommands(Ui::MainWindow &controls, Composition &composition)
    : m_controls(controls)
    , m_composition(composition)
{
    connectGuarded(controls.insertTextButton, &QToolButton::clicked, this,
                   &CompositionCommands::insertTextLine);
    KeyDownHook::install(controls.textLine, [this](QKeyEvent *key) { textLineKeyDown(key); });
    connectGuarded(controls.copyButton, &QPushButton::clicked, this,
                   &CompositionCommands::copyComposition);
    // With the focus, Enter clicks the copy button as Space does; outside a dialog only an
    // auto-default button takes Enter.
    controls.copyButton->setAutoDefault(true);
    connectGuarded(controls.clearButton, &QToolButton::clicked, this,
                   &CompositionCommands::clearComposition);
    connectGuarded(controls.clearAction, &QAction::triggered, this,
                   &CompositionCommands::clearComposition);
    connectGuarded(controls.undoButton, &QToolButton::clicked, this,
                   &CompositionCommands::restoreSnapshot);
    connectGuarded(controls.undoAction, &QAction::triggered, this,
                   &CompositionCommands::restoreSnapshot);
    // The Enter filter goes in first so that the key-down hook, run before it, sees Enter.
    KeyDownHook::blockPlainEnter(controls.compositionBox);
}

void CompositionCommands::insertTextLine()
{
    m_composition.takeSnapshotAndInsert(m_controls.textLine->text());
}

void CompositionCommands::textLineKeyDown(QKeyEvent *key)
{
    if (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter)
        return;
    // Unlike the insert button, Enter here takes no snapshot and empties the line afterwards, so
    // Undo still brings back the composition from before the last button insertion.
    m_composition.box().replaceSelection(m_controls.textLine->text());
    m_controls.textLine->clear();
    m_composition.publish();
}

void CompositionCommands::copyComposition()
{
    m_composition.publish();
}

void CompositionCommands::clearComposition()
{
    CompositionBox &box = m_composition.box();
    // Clearing neither publishes nor takes a snapshot: the clipboard keeps the last composition,
    // and Undo still restores the earlier snapshot.
    box.selectAll();
    box.replaceSelection(QString());
}

void CompositionCommands::restoreSnapshot()
{
    m_composition.restoreSnapshot();
}

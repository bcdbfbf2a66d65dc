/*
 * Wraps the composition box with the insert-then-copy cycle and keeps the single Undo snapshot;
 * CompositionCommands calls it.
 */
#include "main_window/Composition.h"

Composition::Composition(CappedTextEdit *box)
    : m_box(box)
{
}

void Composition::insertAndPublish(const QString &piece)
{
    m_box.replaceSelection(piece);
    publish();
}

void Composition::publish()
{
    const int savedCaret = m_box.selectionStart();
    m_box.selectAll();
    m_box.copySelectionToClipboard();
    // The selection starts at 0 now: the box scrolls to the beginning of the composition.
    m_box.collapseSelection();
    m_box.placeCaretKeepingView(savedCaret);
}

void Composition::takeSnapshot()
{
    m_undoText = m_box.text();
}

void Composition::takeSnapshotAndInsert(const QString &piece)
{
    // Room is checked before the snapshot is taken, so a piece that does not fit leaves the
    // earlier snapshot in place.
    m_box.ensureRoomFor(piece);
    takeSnapshot();
    insertAndPublish(piece);
}

void Composition::restoreSnapshot()
{
    m_box.replaceWholeIfChanged(m_undoText);
}

#include "widgets/CappedTextEdit.h"

#include "core/text/LineBreaks.h"

#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QTextBlock>
#include <QTextCursor>

namespace {

bool hasLongLine(QStringView text)
{
    qsizetype lineStart = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == u'\n' || text[i] == u'\r')
            lineStart = i + 1;
        else if (i - lineStart >= SoftBreaks::kPiece)
            return true;
    }
    return false;
}

} // namespace

CappedTextEdit::CappedTextEdit(QWidget *parent)
    : QPlainTextEdit(parent)
    , m_softBreaks([this](bool any) {
        // Told from inside an edit of the document: it is changed once the edit is done.
        QMetaObject::invokeMethod(
            this, [this, any] { keepUndoFor(any); }, Qt::QueuedConnection);
    })
{
    connect(document(), &QTextDocument::contentsChange, this, [this](int from, int, int added) {
        if (m_editedFrom > m_editedTo) {
            m_editedFrom = from;
            m_editedTo = from + added;
        } else {
            m_editedFrom = qMin(m_editedFrom, from);
            m_editedTo = qMax(m_editedTo + added, from + added);
        }
    });
}

qsizetype CappedTextEdit::textLength() const
{
    const QTextDocument *text = document();
    // characterCount() holds one separator per block, the last one included; in the text
    // each separator but the last is CR LF, and a soft break is nothing.
    return text->characterCount() - 1 + (text->blockCount() - 1) - 2 * m_softBreaks.count();
}

bool CappedTextEdit::fits(QStringView piece) const
{
    const QTextCursor cursor = textCursor();
    const QTextDocument *text = document();
    const int start = cursor.selectionStart();
    const int end = cursor.selectionEnd();
    // Each line break in the selection is one position in the box and CR LF in the text;
    // a soft break is one position and nothing.
    const qsizetype breaks
        = text->findBlock(end).blockNumber() - text->findBlock(start).blockNumber();
    const qsizetype selected = end - start + breaks - 2 * m_softBreaks.countIn(start, end);
    return textLength() - selected + LineBreaks::crLfLength(piece) <= m_capacity;
}

QString CappedTextEdit::textBetween(int from, int to, QStringView separator) const
{
    return m_softBreaks.text(document(), from, to, separator);
}

void CappedTextEdit::insertWithoutUndo(QTextCursor &cursor, QStringView text)
{
    QTextDocument *box = document();
    box->setUndoRedoEnabled(false);
    // One edit block: the box lays the new text out once, piece by piece as it is shown.
    cursor.beginEditBlock();
    cursor.removeSelectedText();
    m_softBreaks.insert(cursor, text);
    cursor.endEditBlock();
    box->setUndoRedoEnabled(m_softBreaks.count() == 0);
    m_editedFrom = 0;
    m_editedTo = -1;
}

void CappedTextEdit::keepUndoFor(bool softBreaks)
{
    if (document()->isUndoRedoEnabled() == softBreaks)
        document()->setUndoRedoEnabled(!softBreaks);
}

void CappedTextEdit::cutEditedBlocks()
{
    if (m_editedFrom > m_editedTo)
        return;
    QTextDocument *box = document();
    const int to = qMin(m_editedTo, box->characterCount() - 1);
    const QTextBlock first = SoftBreaks::firstLongBlock(box, m_editedFrom, to);
    m_editedFrom = 0;
    m_editedTo = -1;
    if (!first.isValid())
        return;
    // Cutting is no edit of the user's: it stays out of the undo history, which is off
    // from the first soft break on. Turning it off clears it, so only a cut does.
    box->setUndoRedoEnabled(false);
    QTextCursor cursor(box);
    cursor.beginEditBlock();
    m_softBreaks.cutLongBlocks(box, first.position(), to);
    cursor.endEditBlock();
}

void CappedTextEdit::stepOverSoftBreak(const QKeyEvent *event)
{
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    if (modifiers != Qt::NoModifier && modifiers != Qt::ShiftModifier)
        return;
    QTextCursor cursor = textCursor();
    const bool backward = event->key() == Qt::Key_Backspace || event->key() == Qt::Key_Left;
    const bool forward = event->key() == Qt::Key_Delete || event->key() == Qt::Key_Right;
    const bool deletes = event->key() == Qt::Key_Backspace || event->key() == Qt::Key_Delete;
    if (deletes && cursor.hasSelection())
        return;
    const QTextCursor::MoveMode mode
        = modifiers == Qt::ShiftModifier ? QTextCursor::KeepAnchor : QTextCursor::MoveAnchor;
    if (backward && cursor.atBlockStart() && SoftBreaks::continuesLine(cursor.block()))
        cursor.movePosition(QTextCursor::PreviousCharacter, mode);
    else if (forward && cursor.atBlockEnd() && SoftBreaks::continuesLine(cursor.block().next()))
        cursor.movePosition(QTextCursor::NextCharacter, mode);
    else
        return;
    setTextCursor(cursor);
}

void CappedTextEdit::keyPressEvent(QKeyEvent *event)
{
    // The keys that type their text, as the box takes them; moves, deletions and shortcuts
    // never lengthen the text, and a paste is checked as it inserts.
    const QString typed = event->text();
    const bool types
        = !isReadOnly() && !typed.isEmpty() && (typed.front().isPrint() || typed.front() == u'\t');
    if (types && !fits(typed)) {
        event->accept();
        return;
    }
    if (m_softBreaks.count() > 0)
        stepOverSoftBreak(event);
    QPlainTextEdit::keyPressEvent(event);
    cutEditedBlocks();
}

void CappedTextEdit::inputMethodEvent(QInputMethodEvent *event)
{
    if (event->commitString().isEmpty() || fits(event->commitString())) {
        QPlainTextEdit::inputMethodEvent(event);
        cutEditedBlocks();
        return;
    }
    // The committed text is refused; the input method's pre-edit text goes on as it was.
    QInputMethodEvent refused(event->preeditString(), event->attributes());
    QPlainTextEdit::inputMethodEvent(&refused);
    event->accept();
}

bool CappedTextEdit::canInsertFromMimeData(const QMimeData *source) const
{
    return QPlainTextEdit::canInsertFromMimeData(source)
        && (!source->hasText() || fits(source->text()));
}

void CappedTextEdit::insertFromMimeData(const QMimeData *source)
{
    // Paste, the selection's middle-click paste and a drop all insert here.
    if (source->hasText() && !fits(source->text()))
        return;
    if (source->hasText() && hasLongLine(source->text())) {
        // Laid out whole, such a line would hold the box for seconds.
        QTextCursor cursor = textCursor();
        insertWithoutUndo(cursor, LineBreaks::toSingleBreaks(source->text()));
        setTextCursor(cursor);
        ensureCursorVisible();
        return;
    }
    QPlainTextEdit::insertFromMimeData(source);
    cutEditedBlocks();
}

QMimeData *CappedTextEdit::createMimeDataFromSelection() const
{
    const QTextCursor cursor = textCursor();
    auto *data = new QMimeData;
    data->setText(textBetween(cursor.selectionStart(), cursor.selectionEnd(), u"\n"));
    return data;
}

/*
 * Serves the program's composition text from a CappedTextEdit, turning the document's U+2029 block
 * separators into CR LF when text is read. Each edit the program makes checks capacity first and
 * throws the tooLong error rather than editing. It then writes the text with single line breaks
 * while the document's undo history is off. replaceAll skips writing when the text is unchanged,
 * and setSelectionStart moves the caret while keeping both scroll positions.
 */
#include "widgets/CompositionBox.h"

#include "core/AppError.h"
#include "core/text/LineBreaks.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

namespace {

// The document keeps U+2029 between blocks; the program's text has CR LF there.
QString withCrLf(QString raw)
{
    return raw.replace(QChar::ParagraphSeparator, QLatin1String("\r\n"));
}

// Edits made by the program do not enter the box's own undo history.
template<typename Edit>
void withoutUndo(QPlainTextEdit *edit, Edit change)
{
    QTextDocument *document = edit->document();
    // Turning undo off in a QTextDocument also clears its undo stack, so every program edit drops
    // the user's earlier undo history.
    document->setUndoRedoEnabled(false);
    change();
    document->setUndoRedoEnabled(true);
}

AppError tooLong()
{
    return AppError(QStringLiteral("文字列の大きさが ﾒﾓ の制限を越えました"));
}

} // namespace

CompositionBox::CompositionBox(CappedTextEdit *edit)
    : m_edit(edit)
{
    // The edit gets the same limit, so its own checks of typing and pasting agree with
    // replaceByNormalised.
    m_edit->setCapacity(kCapacity);
}

QString CompositionBox::text() const
{
    return withCrLf(m_edit->document()->toRawText());
}

qsizetype CompositionBox::textLength() const
{
    return m_edit->textLength();
}

void CompositionBox::ensureRoomFor(QStringView piece) const
{
    // fits allows for the selection being replaced, so a piece longer than the free room can still
    // go in over a selection.
    if (!m_edit->fits(piece))
        throw tooLong();
}

void CompositionBox::replaceSelection(const QString &piece)
{
    ensureRoomFor(piece);
    QTextCursor cursor = m_edit->textCursor();
    // The piece is measured with CR LF but inserted with single breaks, each of which becomes a
    // block break.
    withoutUndo(m_edit, [&] { cursor.insertText(LineBreaks::toSingleBreaks(piece)); });
    m_edit->setTextCursor(cursor);
}

int CompositionBox::selectionStart() const
{
    return m_edit->textCursor().selectionStart();
}

void CompositionBox::selectAll()
{
    m_edit->selectAll();
}

void CompositionBox::copySelectionToClipboard() const
{
    QGuiApplication::clipboard()->setText(withCrLf(m_edit->textCursor().selectedText()));
}

void CompositionBox::collapseSelection()
{
    QTextCursor cursor = m_edit->textCursor();
    cursor.setPosition(cursor.selectionStart());
    m_edit->setTextCursor(cursor);
    m_edit->ensureCursorVisible();
}

void CompositionBox::setSelectionStart(int position)
{
    QScrollBar *vertical = m_edit->verticalScrollBar();
    QScrollBar *horizontal = m_edit->horizontalScrollBar();
    const int top = vertical->value();
    const int left = horizontal->value();
    QTextCursor cursor = m_edit->textCursor();
    // The position is clamped to the document's last position. With text "abc", characterCount()
    // is 4, so any position past 3 becomes 3, and a negative position becomes 0.
    cursor.setPosition(qBound(0, position, m_edit->document()->characterCount() - 1));
    m_edit->setTextCursor(cursor);
    // Restoring the saved values keeps the view where it was, even if moving the caret scrolled
    // it.
    vertical->setValue(top);
    horizontal->setValue(left);
}

bool CompositionBox::holds(const QString &candidate) const
{
    // The lengths are compared first, so text() is built only when they match.
    return candidate.size() == textLength() && candidate == text();
}

bool CompositionBox::replaceAll(const QString &newText)
{
    // Normalised to CR LF so that it can be compared with text() and measured as the capacity
    // counts.
    const QString normalised = LineBreaks::toCrLf(newText);
    // Returns without touching the document, so an unchanged text keeps its caret, selection and
    // undo history.
    if (holds(normalised))
        return false;
    replaceByNormalised(normalised);
    return true;
}

void CompositionBox::replaceWhole(const QString &newText)
{
    replaceByNormalised(LineBreaks::toCrLf(newText));
}

void CompositionBox::replaceByNormalised(const QString &normalised)
{
    // Checked against the whole text rather than with fits(), because the whole document is being
    // replaced.
    if (LineBreaks::crLfLength(normalised) > kCapacity)
        throw tooLong();
    QTextCursor cursor(m_edit->document());
    withoutUndo(m_edit, [&] {
        // One edit block, so that the change notification fires once.
        cursor.beginEditBlock();
        cursor.select(QTextCursor::Document);
        cursor.insertText(LineBreaks::toSingleBreaks(normalised));
        cursor.endEditBlock();
    });
    // The caret is left at the end of the new text.
    m_edit->setTextCursor(cursor);
}

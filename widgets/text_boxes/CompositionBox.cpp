/*
 * Wraps a CappedTextEdit as a composition box with a fixed capacity, set once in the constructor.
 * Reads come from the edit's CompositionText, and writes go through the edit's replaceText, which
 * places the caret after the new text and clears the undo history. Any write that would pass the
 * capacity raises the same AppError before anything changes. Whole-text replacement first
 * normalises line breaks to CRLF, compares the result with the current text, and skips the edit
 * when nothing differs.
 */
#include "widgets/text_boxes/CompositionBox.h"

#include "core/errors/AppError.h"
#include "core/text/LineBreaks.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QScrollBar>
#include <QTextCursor>
#include <QTextDocument>

namespace {

// The one error raised for any overflow, from ensureRoomFor and from replaceByNormalised alike.
AppError tooLong()
{
    return AppError(QStringLiteral("文字列の大きさが ﾒﾓ の制限を越えました"));
}

} // namespace

CompositionBox::CompositionBox(CappedTextEdit *edit)
    : m_edit(edit)
{
    m_edit->setCapacity(kCapacity);
}

QString CompositionBox::text() const
{
    return m_edit->composition().text();
}

qsizetype CompositionBox::textLength() const
{
    return m_edit->composition().length();
}

void CompositionBox::ensureRoomFor(QStringView piece) const
{
    if (!m_edit->fits(piece))
        throw tooLong();
}

// ensureRoomFor throws before the edit, so a piece that does not fit leaves the text and the
// selection as they were.
void CompositionBox::replaceSelection(const QString &piece)
{
    ensureRoomFor(piece);
    m_edit->replaceText(m_edit->selectionStart(), m_edit->selectionEnd(),
                        LineBreaks::toSingleBreaks(piece));
}

// A box position, which counts soft breaks, unlike the edit's own selectionStart, which counts
// text positions.
int CompositionBox::selectionStart() const
{
    return m_edit->textCursor().selectionStart();
}

void CompositionBox::selectAll()
{
    // Through a cursor: the box's own select-all would also offer the whole text as the
    // X selection, reading it out once more at every publishing.
    QTextCursor all = m_edit->textCursor();
    all.select(QTextCursor::Document);
    m_edit->setTextCursor(all);
}

void CompositionBox::copySelectionToClipboard() const
{
    QGuiApplication::clipboard()->setText(
        m_edit->composition().between(m_edit->selectionStart(), m_edit->selectionEnd()));
}

void CompositionBox::collapseSelection()
{
    QTextCursor cursor = m_edit->textCursor();
    cursor.setPosition(cursor.selectionStart());
    m_edit->setTextCursor(cursor);
    m_edit->ensureCursorVisible();
}

void CompositionBox::placeCaretKeepingView(int position)
{
    QScrollBar *vertical = m_edit->verticalScrollBar();
    QScrollBar *horizontal = m_edit->horizontalScrollBar();
    const int top = vertical->value();
    const int left = horizontal->value();
    QTextCursor cursor = m_edit->textCursor();
    // characterCount counts the closing separator, so the last position is one less; an empty box
    // clamps any position to 0.
    cursor.setPosition(qBound(0, position, m_edit->document()->characterCount() - 1));
    m_edit->setTextCursor(cursor);
    vertical->setValue(top);
    horizontal->setValue(left);
}

bool CompositionBox::holds(const QString &candidate) const
{
    // The length check comes first, so the whole text is built only when the sizes agree.
    return candidate.size() == textLength() && candidate == text();
}

bool CompositionBox::replaceWholeIfChanged(const QString &newText)
{
    const QString normalised = LineBreaks::toCrLf(newText);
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
    // The capacity is checked against the CRLF length, before the breaks become single ones.
    if (LineBreaks::crLfLength(normalised) > kCapacity)
        throw tooLong();
    // One edit of the box, so that the change notification fires once.
    m_edit->replaceText(0, m_edit->composition().size(), LineBreaks::toSingleBreaks(normalised));
}

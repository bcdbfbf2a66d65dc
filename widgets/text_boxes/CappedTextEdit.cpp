#include "widgets/text_boxes/CappedTextEdit.h"

#include "core/text/LineBreaks.h"

#include <QContextMenuEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

namespace {

// How much of the caret's line an input method is shown, and a word is looked for in, on
// either side of the caret.
constexpr qsizetype kSurrounding = 2048;

// The box's separators as the text's line feeds; a text cursor turns each of these into
// a break between blocks.
QString toLines(QStringView boxText)
{
    QString lines = boxText.toString();
    for (QChar &c : lines) {
        if (c == QChar::ParagraphSeparator || c == QChar(0xFDD0) || c == QChar(0xFDD1))
            c = u'\n';
    }
    return lines;
}

} // namespace

CappedTextEdit::CappedTextEdit(QWidget *parent)
    : QPlainTextEdit(parent)
{
    // The text keeps the undo history: the box's own would take soft breaks for text.
    document()->setUndoRedoEnabled(false);
    connect(document(), &QTextDocument::contentsChange, this, &CappedTextEdit::followBox);
}

qsizetype CappedTextEdit::selectionStart() const
{
    return toText(textCursor().selectionStart());
}

qsizetype CappedTextEdit::selectionEnd() const
{
    return toText(textCursor().selectionEnd());
}

bool CappedTextEdit::fits(QStringView piece) const
{
    return m_text.fits(selectionStart(), selectionEnd(), piece);
}

void CappedTextEdit::replaceText(qsizetype from, qsizetype to, QStringView lines)
{
    m_text.replace(from, to, lines, CompositionText::Origin::Program);
    QTextCursor caret = textCursor();
    caret.setPosition(showEdit(from, to, lines));
    setTextCursor(caret);
}

void CappedTextEdit::replaceSelectionAsTyped(QStringView text)
{
    if (!fits(text))
        return;
    userReplace(selectionStart(), selectionEnd(), LineBreaks::toSingleBreaks(text));
}

void CappedTextEdit::userReplace(qsizetype from, qsizetype to, QStringView lines)
{
    m_text.replace(from, to, lines, CompositionText::Origin::User);
    showWithCaret(from, to, lines);
}

void CappedTextEdit::undoEdit()
{
    if (const std::optional<CompositionText::Edit> edit = m_text.undo())
        showWithCaret(edit->from, edit->from + edit->removed, edit->inserted);
}

void CappedTextEdit::redoEdit()
{
    if (const std::optional<CompositionText::Edit> edit = m_text.redo())
        showWithCaret(edit->from, edit->from + edit->removed, edit->inserted);
}

void CappedTextEdit::showWithCaret(qsizetype from, qsizetype to, QStringView lines)
{
    QTextCursor caret = textCursor();
    caret.setPosition(showEdit(from, to, lines));
    setTextCursor(caret);
    ensureCursorVisible();
}

int CappedTextEdit::showEdit(qsizetype from, qsizetype to, QStringView lines)
{
    const int boxFrom = toBox(from);
    const int boxTo = toBox(to);
    m_showing = true;
    QTextCursor cursor(document());
    // One edit block: the box lays the new text out once, piece by piece as it is shown,
    // and tells of one change.
    cursor.beginEditBlock();
    cursor.setPosition(boxFrom);
    cursor.setPosition(boxTo, QTextCursor::KeepAnchor);
    cursor.removeSelectedText();
    m_softBreaks.replaced(boxFrom, boxTo - boxFrom, 0);
    insertLines(cursor, lines);
    // The text that stood before and after it in its first and last lines.
    tidyPieces(boxFrom, cursor.position());
    cursor.endEditBlock();
    m_showing = false;
    return cursor.position();
}

void CappedTextEdit::insertLines(QTextCursor &cursor, QStringView lines)
{
    // What is not inserted yet starts at run; the line, or what is left of it once pieces
    // have been cut from it, at lineStart.
    qsizetype run = 0;
    qsizetype lineStart = 0;
    const auto insertRun = [&](qsizetype end) {
        const int at = cursor.position();
        cursor.insertText(lines.sliced(run, end - run).toString());
        m_softBreaks.replaced(at, 0, int(end - run));
    };
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (lines[i] == u'\n') {
            lineStart = i + 1;
        } else if (i - lineStart == m_softBreaks.pieceLength()) {
            const int cut = m_softBreaks.cutAfter(lines, int(lineStart));
            insertRun(cut);
            m_softBreaks.insertedAt(cursor.position());
            cursor.insertBlock();
            run = lineStart = cut;
            i = cut - 1;
        }
    }
    insertRun(lines.size());
}

void CappedTextEdit::tidyPieces(int from, int to)
{
    QTextDocument *box = document();
    // From the block before: a piece that the edit emptied may end right at from.
    QTextBlock block = box->findBlock(from);
    if (block.previous().isValid())
        block = block.previous();
    while (block.isValid() && block.position() <= to + 1) {
        const int start = block.position();
        // An edit that took a piece's text whole leaves an empty block beside a soft break:
        // two box positions at one place of the text, where a key would take the break for
        // a character. The break goes.
        const int soft = block.length() != 1 ? -1
            : m_softBreaks.isSoft(start - 1) ? start - 1
            : m_softBreaks.isSoft(start)     ? start
                                             : -1;
        if (soft >= 0) {
            QTextCursor cursor(box);
            cursor.setPosition(soft);
            cursor.deleteChar();
            m_softBreaks.replaced(soft, 1, 0);
            --to;
            block = box->findBlock(soft);
            continue;
        }
        while (block.length() - 1 > m_softBreaks.longest()) {
            // Only the head of the block is read: it may be long.
            QTextCursor cursor(block);
            cursor.setPosition(block.position() + m_softBreaks.pieceLength() + 4,
                               QTextCursor::KeepAnchor);
            const int at = block.position() + m_softBreaks.cutAfter(cursor.selectedText(), 0);
            cursor.setPosition(at);
            m_softBreaks.insertedAt(at);
            cursor.insertBlock();
            ++to;
            block = cursor.block();
        }
        block = block.next();
    }
}

void CappedTextEdit::cutEditedBlocks()
{
    if (m_editedFrom > m_editedTo)
        return;
    const int from = m_editedFrom;
    const int to = qMin(m_editedTo, document()->characterCount() - 1);
    m_editedFrom = 0;
    m_editedTo = -1;
    m_showing = true;
    QTextCursor cursor(document());
    cursor.beginEditBlock();
    tidyPieces(from, to);
    cursor.endEditBlock();
    m_showing = false;
}

QString CappedTextEdit::boxTextBefore(int from, int length) const
{
    // Before the edit the box held the text with the soft breaks where they were, and the
    // document's closing separator after it.
    const int closing = int(m_text.size() + m_softBreaks.count());
    const int end = from + length;
    QString out;
    out.reserve(length);
    for (int at = from; at < end;) {
        if (at >= closing || m_softBreaks.isSoft(at)) {
            out.append(QChar::ParagraphSeparator);
            ++at;
            continue;
        }
        const int soft = m_softBreaks.nextFrom(at);
        const int runEnd = qMin(qMin(end, closing), soft < 0 ? end : soft);
        out.append(QStringView(m_text.lines()).sliced(toText(at), runEnd - at));
        at = runEnd;
    }
    out.replace(u'\n', QChar::ParagraphSeparator);
    return out;
}

QString CappedTextEdit::boxTextNow(int from, int length) const
{
    const int closing = document()->characterCount() - 1;
    QTextCursor range(document());
    range.setPosition(qMin(from, closing));
    range.setPosition(qMin(from + length, closing), QTextCursor::KeepAnchor);
    QString out = range.selectedText();
    if (from + length > closing)
        out.append(QChar::ParagraphSeparator);
    return out;
}

void CappedTextEdit::followBox(int from, int removed, int added)
{
    if (m_showing)
        return;
    // Qt may tell of more than changed: a block laid out again for an input method's
    // pre-edit, or the text between two places of one edit. What is the same before and
    // after is no edit, unless the user's edit replaced it whole; the edit stands where the
    // user made it, at the caret, also where the same characters stand beside it.
    const QString before = boxTextBefore(from, removed);
    const QString after = boxTextNow(from, added);
    const qsizetype common = qMin(before.size(), after.size());
    const bool pinned = m_replacedFrom <= m_replacedTo;
    qsizetype head = 0;
    while (head < common && before[head] == after[head])
        ++head;
    if (pinned)
        head = qMin(head, qMax<qsizetype>(0, m_replacedFrom - from));
    qsizetype tail = 0;
    while (tail < common - head
           && before[before.size() - 1 - tail] == after[after.size() - 1 - tail])
        ++tail;
    if (pinned)
        tail = qMin(tail, qMax<qsizetype>(0, from + removed - m_replacedTo));
    if (head + tail == before.size() && head + tail == after.size())
        return;
    const int oldFrom = int(from + head);
    const int oldTo = int(from + removed - tail);
    const QString inserted = toLines(QStringView(after).sliced(head, after.size() - head - tail));
    const qsizetype textFrom = toText(oldFrom);
    const qsizetype textTo = toText(oldTo);
    m_softBreaks.replaced(oldFrom, oldTo - oldFrom, int(inserted.size()));
    // A soft break alone went: the text is as it was.
    if (textFrom < textTo || !inserted.isEmpty())
        m_text.replace(textFrom, textTo, inserted, CompositionText::Origin::User);
    const int editedTo = oldFrom + int(inserted.size());
    if (m_editedFrom > m_editedTo) {
        m_editedFrom = oldFrom;
        m_editedTo = editedTo;
    } else {
        m_editedFrom = qMin(m_editedFrom, oldFrom);
        m_editedTo = qMax(m_editedTo + int(inserted.size()) - (oldTo - oldFrom), editedTo);
    }
    // The key and input handlers cut once Qt's handling is done; edits that came past them,
    // such as the context menu's, are cut once they are done.
    if (!pinned)
        QMetaObject::invokeMethod(this, &CappedTextEdit::cutEditedBlocks, Qt::QueuedConnection);
}

void CappedTextEdit::dropEmptySelection()
{
    // A selection of soft breaks alone selects no text: an edit takes it for the caret.
    QTextCursor cursor = textCursor();
    if (cursor.hasSelection() && selectionStart() == selectionEnd()) {
        cursor.clearSelection();
        setTextCursor(cursor);
    }
}

template<typename Handling>
void CappedTextEdit::asUsersEdit(int from, int to, Handling handling)
{
    m_replacedFrom = from;
    m_replacedTo = to;
    handling();
    m_replacedFrom = 0;
    m_replacedTo = -1;
    cutEditedBlocks();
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
    if (backward && cursor.atBlockStart() && m_softBreaks.isSoft(cursor.position() - 1))
        cursor.movePosition(QTextCursor::PreviousCharacter, mode);
    else if (forward && cursor.atBlockEnd() && m_softBreaks.isSoft(cursor.position()))
        cursor.movePosition(QTextCursor::NextCharacter, mode);
    else
        return;
    setTextCursor(cursor);
}

std::pair<qsizetype, qsizetype> CappedTextEdit::caretLine() const
{
    const QString &lines = m_text.lines();
    const qsizetype caret = toText(textCursor().position());
    const qsizetype lineStart = caret == 0 ? 0 : lines.lastIndexOf(u'\n', caret - 1) + 1;
    const qsizetype lineEnd = lines.indexOf(u'\n', caret);
    return {qMax(lineStart, caret - kSurrounding),
            qMin(lineEnd < 0 ? lines.size() : lineEnd, caret + kSurrounding)};
}

bool CappedTextEdit::takeWordKey(const QKeyEvent *event)
{
    const bool deletes = event->matches(QKeySequence::DeleteStartOfWord)
        || event->matches(QKeySequence::DeleteEndOfWord);
    const bool backward = event->matches(QKeySequence::DeleteStartOfWord)
        || event->matches(QKeySequence::MoveToPreviousWord)
        || event->matches(QKeySequence::SelectPreviousWord);
    const bool selects = event->matches(QKeySequence::SelectPreviousWord)
        || event->matches(QKeySequence::SelectNextWord);
    if (!deletes && !selects && !backward && !event->matches(QKeySequence::MoveToNextWord))
        return false;
    QTextCursor cursor = textCursor();
    if (deletes && (cursor.hasSelection() || isReadOnly()))
        return false;
    // The word as the text has it, not the piece the box shows: a text cursor in the text
    // around the caret finds it.
    const qsizetype caret = toText(cursor.position());
    const qsizetype from = qMax<qsizetype>(0, caret - kSurrounding);
    const qsizetype to = qMin(m_text.size(), caret + kSurrounding);
    QTextDocument around(m_text.lines().mid(from, to - from));
    QTextCursor inText(&around);
    inText.setPosition(int(caret - from));
    inText.movePosition(backward ? QTextCursor::PreviousWord : QTextCursor::NextWord);
    const qsizetype target = from + inText.position();
    if (deletes) {
        if (target != caret)
            userReplace(qMin(caret, target), qMax(caret, target), {});
        return true;
    }
    cursor.setPosition(toBox(target), selects ? QTextCursor::KeepAnchor : QTextCursor::MoveAnchor);
    setTextCursor(cursor);
    return true;
}

void CappedTextEdit::keyPressEvent(QKeyEvent *event)
{
    if (event->matches(QKeySequence::Undo)) {
        undoEdit();
        event->accept();
        return;
    }
    if (event->matches(QKeySequence::Redo)) {
        redoEdit();
        event->accept();
        return;
    }
    // The keys that type their text, as the box takes them; moves, deletions and shortcuts
    // never lengthen the text, and a paste is checked as it inserts.
    const QString typed = event->text();
    const bool types
        = !isReadOnly() && !typed.isEmpty() && (typed.front().isPrint() || typed.front() == u'\t');
    if (types && !fits(typed)) {
        event->accept();
        return;
    }
    if (m_softBreaks.count() > 0) {
        dropEmptySelection();
        if (takeWordKey(event)) {
            event->accept();
            return;
        }
        stepOverSoftBreak(event);
    }
    const QTextCursor cursor = textCursor();
    asUsersEdit(cursor.selectionStart(), cursor.selectionEnd(),
                [&] { QPlainTextEdit::keyPressEvent(event); });
}

void CappedTextEdit::inputMethodEvent(QInputMethodEvent *event)
{
    if (!event->commitString().isEmpty() && !fits(event->commitString())) {
        // The committed text is refused; the input method's pre-edit text goes on as it was.
        QInputMethodEvent refused(event->preeditString(), event->attributes());
        QPlainTextEdit::inputMethodEvent(&refused);
        event->accept();
        return;
    }
    dropEmptySelection();
    const QTextCursor cursor = textCursor();
    int from = cursor.selectionStart();
    int to = cursor.selectionEnd();
    if (event->replacementStart() == 0 && event->replacementLength() == 0) {
        asUsersEdit(from, to, [&] { QPlainTextEdit::inputMethodEvent(event); });
        return;
    }
    // The input method counts in the text it was shown, which has no soft breaks.
    const qsizetype caret = toText(cursor.position());
    const int replacedFrom = toBox(caret + event->replacementStart());
    const int replacedTo = toBox(caret + event->replacementStart() + event->replacementLength());
    QInputMethodEvent inBox(event->preeditString(), event->attributes());
    inBox.setCommitString(event->commitString(), replacedFrom - cursor.position(),
                          replacedTo - replacedFrom);
    from = qMin(from, replacedFrom);
    to = qMax(to, replacedTo);
    asUsersEdit(from, to, [&] { QPlainTextEdit::inputMethodEvent(&inBox); });
    event->accept();
}

QVariant CappedTextEdit::inputMethodQuery(Qt::InputMethodQuery query) const
{
    if (query != Qt::ImSurroundingText && query != Qt::ImCursorPosition
        && query != Qt::ImAnchorPosition && query != Qt::ImTextBeforeCursor
        && query != Qt::ImTextAfterCursor)
        return QPlainTextEdit::inputMethodQuery(query);
    // The caret's line as the text has it, not the piece the box shows.
    const QString &lines = m_text.lines();
    const QTextCursor cursor = textCursor();
    const qsizetype caret = toText(cursor.position());
    const auto [from, to] = caretLine();
    switch (query) {
    case Qt::ImSurroundingText:
        return lines.mid(from, to - from);
    case Qt::ImCursorPosition:
        return int(caret - from);
    case Qt::ImAnchorPosition: {
        const qsizetype anchor = toText(cursor.anchor());
        return int(anchor >= from && anchor <= to ? anchor - from : caret - from);
    }
    case Qt::ImTextBeforeCursor:
        return lines.mid(from, caret - from);
    default:
        return lines.mid(caret, to - caret);
    }
}

bool CappedTextEdit::canInsertFromMimeData(const QMimeData *source) const
{
    return QPlainTextEdit::canInsertFromMimeData(source)
        && (!source->hasText() || fits(source->text()));
}

void CappedTextEdit::insertFromMimeData(const QMimeData *source)
{
    // Paste and the selection's middle-click paste insert here, a drop in dropEvent.
    if (source->hasText())
        replaceSelectionAsTyped(source->text());
}

QMimeData *CappedTextEdit::createMimeDataFromSelection() const
{
    auto *data = new QMimeData;
    data->setText(m_text.between(selectionStart(), selectionEnd()));
    return data;
}

void CappedTextEdit::dropEvent(QDropEvent *event)
{
    const QMimeData *source = event->mimeData();
    // Ends Qt's own drag state without its drop, which would insert past the text.
    QDragLeaveEvent leave;
    QPlainTextEdit::dragLeaveEvent(&leave);
    if (!source->hasText() || isReadOnly())
        return;
    const QString lines = LineBreaks::toSingleBreaks(source->text());
    qsizetype at = toText(cursorForPosition(event->position().toPoint()).position());
    const bool moved = event->dropAction() == Qt::MoveAction
        && (event->source() == this || event->source() == viewport());
    if (moved) {
        // Within the box: the selection goes to the drop's place, unless it is dropped on
        // itself.
        const qsizetype from = selectionStart();
        const qsizetype to = selectionEnd();
        if (at >= from && at <= to) {
            event->ignore();
            return;
        }
        userReplace(from, to, {});
        if (at > to)
            at -= to - from;
    } else if (!m_text.fits(at, at, lines)) {
        event->ignore();
        return;
    }
    userReplace(at, at, lines);
    event->acceptProposedAction();
}

void CappedTextEdit::contextMenuEvent(QContextMenuEvent *event)
{
    QMenu *menu = createStandardContextMenu(event->pos());
    // Its Undo and Redo are the box's own, which the text keeps.
    for (QAction *action : menu->actions()) {
        if (action->objectName() == QLatin1String("edit-undo")) {
            action->disconnect();
            action->setEnabled(m_text.canUndo());
            connect(action, &QAction::triggered, this, &CappedTextEdit::undoEdit);
        } else if (action->objectName() == QLatin1String("edit-redo")) {
            action->disconnect();
            action->setEnabled(m_text.canRedo());
            connect(action, &QAction::triggered, this, &CappedTextEdit::redoEdit);
        }
    }
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(event->globalPos());
}

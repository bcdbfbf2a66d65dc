/*
 * Keeps one line feed per line break and counts the breaks in m_breaks, so length() gives the CR
 * LF length without building the text. replace() goes through apply(), which keeps that count
 * current, and hands user edits to record(), which joins neighbouring keystrokes and trims old
 * steps; undo() and redo() move steps between m_done and m_undone.
 */
#include "core/composition/CompositionText.h"

#include "core/text/LineBreaks.h"

namespace {

// What the history may hold, in UTF-16 units removed and inserted: a few largest texts.
constexpr qsizetype kHistoryLimit = 8 * 1'048'576;

qsizetype breaksIn(QStringView text)
{
    return text.count(u'\n');
}

// One key's worth: a character typed or deleted, which the next such edit beside it joins.
bool isKeystroke(QStringView text)
{
    return !text.isEmpty() && text.size() <= 2 && !text.contains(u'\n');
}

} // namespace

QString CompositionText::between(qsizetype from, qsizetype to) const
{
    // For "a\nb" over [0, 3) this gives "a\r\nb", four units, exactly as reserved.
    const QStringView part = QStringView(m_text).sliced(from, to - from);
    QString out;
    out.reserve(part.size() + breaksIn(part));
    qsizetype copied = 0;
    for (qsizetype at = part.indexOf(u'\n'); at >= 0; at = part.indexOf(u'\n', at + 1)) {
        out.append(part.sliced(copied, at - copied));
        out.append(u"\r\n");
        copied = at + 1;
    }
    out.append(part.sliced(copied));
    return out;
}

qsizetype CompositionText::lengthBetween(qsizetype from, qsizetype to) const
{
    // One more unit per line break, as between() writes them: 3 + 1 = 4 for "a\nb".
    return to - from + breaksIn(QStringView(m_text).sliced(from, to - from));
}

bool CompositionText::fits(qsizetype from, qsizetype to, QStringView piece) const
{
    return length() - lengthBetween(from, to) + LineBreaks::crLfLength(piece) <= m_capacity;
}

void CompositionText::replace(qsizetype from, qsizetype to, QStringView lines, Origin origin)
{
    // Copied before apply() changes m_text, so the step can put it back.
    const QString removed = m_text.mid(from, to - from);
    apply({from, to - from, lines.toString()});
    // A program edit clears both lists, whose recorded positions would no longer fit the text.
    if (origin == Origin::Program) {
        m_done.clear();
        m_undone.clear();
        m_historyUnits = 0;
        return;
    }
    m_undone.clear();
    record({from, removed, lines.toString(), Step::Kind::Other});
}

CompositionText::Edit CompositionText::apply(const Edit &edit)
{
    const QStringView removed = QStringView(m_text).sliced(edit.from, edit.removed);
    // The breaks are counted in the removed range before the replace overwrites it.
    m_breaks += breaksIn(edit.inserted) - breaksIn(removed);
    m_text.replace(edit.from, edit.removed, edit.inserted);
    return edit;
}

void CompositionText::record(Step step)
{
    // Counted before any merge, so joined keystrokes still count toward the limit.
    m_historyUnits += step.removed.size() + step.inserted.size();
    if (step.removed.isEmpty() && isKeystroke(step.inserted))
        step.kind = Step::Kind::Typing;
    else if (step.inserted.isEmpty() && isKeystroke(step.removed))
        step.kind = Step::Kind::Deleting;
    if (!m_done.isEmpty() && m_done.last().kind == step.kind) {
        Step &last = m_done.last();
        // Typing joins when it starts where the last insertion ended: "ab" inserted at 5, then a
        // key at 7.
        if (step.kind == Step::Kind::Typing && step.from == last.from + last.inserted.size()) {
            last.inserted.append(step.inserted);
            return;
        }
        // Backspace, then Delete.
        if (step.kind == Step::Kind::Deleting && step.from + step.removed.size() == last.from) {
            last.from = step.from;
            last.removed.prepend(step.removed);
            return;
        }
        // Repeated removals at one position grow the removed text forward.
        if (step.kind == Step::Kind::Deleting && step.from == last.from) {
            last.removed.append(step.removed);
            return;
        }
    }
    m_done.append(std::move(step));
    // The newest step is always kept, even when it alone is past the limit.
    while (m_historyUnits > kHistoryLimit && m_done.size() > 1) {
        m_historyUnits -= m_done.first().removed.size() + m_done.first().inserted.size();
        m_done.removeFirst();
    }
}

std::optional<CompositionText::Edit> CompositionText::undo()
{
    return moveStep(m_done, m_undone, false);
}

std::optional<CompositionText::Edit> CompositionText::redo()
{
    return moveStep(m_undone, m_done, true);
}

std::optional<CompositionText::Edit> CompositionText::moveStep(QList<Step> &from, QList<Step> &to,
                                                               bool doneAgain)
{
    if (from.isEmpty())
        return std::nullopt;
    Step step = from.takeLast();
    // Undo takes out the inserted units at from and puts the removed text back; redo does the
    // reverse.
    const Edit edit = doneAgain ? apply({step.from, step.removed.size(), step.inserted})
                                : apply({step.from, step.inserted.size(), step.removed});
    to.append(std::move(step));
    return edit;
}

/*
 * Keeps the box positions of the soft breaks in a sorted list and turns box positions into text
 * positions and back by counting the breaks before a position with binary searches. The box
 * reports its edits through replaced and insertedAt, which drop and shift breaks so that the list
 * stays sorted; cutAfter picks where the next break goes.
 */
#include "widgets/text_boxes/SoftBreaks.h"

#include <QString>
#include <QTextBoundaryFinder>

#include <algorithm>

bool SoftBreaks::isSoft(int boxPosition) const
{
    return std::binary_search(m_positions.begin(), m_positions.end(), boxPosition);
}

int SoftBreaks::nextFrom(int boxPosition) const
{
    const auto next = std::lower_bound(m_positions.begin(), m_positions.end(), boxPosition);
    return next == m_positions.end() ? -1 : *next;
}

// Subtracts the breaks strictly before boxPosition: with breaks at 5 and 11, box position 11 gives
// 11 - 1 = 10.
qsizetype SoftBreaks::toText(int boxPosition) const
{
    return boxPosition
        - (std::lower_bound(m_positions.begin(), m_positions.end(), boxPosition)
           - m_positions.begin());
}

int SoftBreaks::toBox(qsizetype textPosition) const
{
    // The i-th soft break stands at text position m_positions[i] - i, which never falls.
    qsizetype low = 0;
    qsizetype high = m_positions.size();
    while (low < high) {
        const qsizetype middle = (low + high) / 2;
        // Low ends as the number of breaks whose text position is below textPosition; with breaks
        // at 5 and 11 (text 5 and 10), text 10 gives box 11.
        if (m_positions[middle] - middle < textPosition)
            low = middle + 1;
        else
            high = middle;
    }
    return int(textPosition + low);
}

void SoftBreaks::replaced(int from, int removed, int added)
{
    const auto first = std::lower_bound(m_positions.begin(), m_positions.end(), from);
    const auto last = std::lower_bound(first, m_positions.end(), from + removed);
    const auto kept = m_positions.erase(first, last);
    for (auto later = kept; later != m_positions.end(); ++later)
        *later += added - removed;
}

// The shift comes first, so the new break is not moved along with those at or after it.
void SoftBreaks::insertedAt(int boxPosition)
{
    replaced(boxPosition, 0, 1);
    m_positions.insert(std::lower_bound(m_positions.begin(), m_positions.end(), boxPosition),
                       boxPosition);
}

int SoftBreaks::cutAfter(QStringView line, int start) const
{
    constexpr int kLookBack = 256;
    const int want = start + m_piece;
    const int from = qMax(start, want - qMin(kLookBack, m_piece / 2));
    // Only a window of the text is looked at: a finder reads all it is given.
    const QString window = line.mid(from, want - from + 4).toString();
    QTextBoundaryFinder lines(QTextBoundaryFinder::Line, window);
    lines.setPosition(want - from);
    if (lines.isAtBoundary() || lines.toPreviousBoundary() > 0)
        return from + int(lines.position());
    QTextBoundaryFinder characters(QTextBoundaryFinder::Grapheme, window);
    characters.setPosition(want - from);
    if (characters.isAtBoundary() || characters.toPreviousBoundary() > 0)
        return from + int(characters.position());
    return want;
}

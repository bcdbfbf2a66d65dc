#pragma once

#include <QList>
#include <QStringView>

// A text box lays a line out whole, and a line of many thousands of characters, more so
// one without a place to break it, takes it seconds at every edit. So the box shows such a
// line as several blocks of at most longest() units, with soft breaks between them: breaks
// of its own, which are positions in the box but no characters of the text. This keeps
// where they are, in the box's positions, as the box's edits move them.
class SoftBreaks final
{
public:
    // The length a line is cut into; a block longer than twice that is cut.
    static constexpr int kPiece = 2048;

    // Tests cut shorter pieces, to reach many breaks with little text.
    void setPieceLength(int length) { m_piece = length; }
    int pieceLength() const { return m_piece; }
    int longest() const { return 2 * m_piece; }

    qsizetype count() const { return m_positions.size(); }
    bool isSoft(int boxPosition) const;
    // The first soft break at or after boxPosition; -1 if none.
    int nextFrom(int boxPosition) const;

    // The text's position of a position in the box.
    qsizetype toText(int boxPosition) const;
    // The box's position of a text position: before a soft break that stands there.
    int toBox(qsizetype textPosition) const;

    // The box replaced [from, from + removed) by added units: the soft breaks there are gone.
    void replaced(int from, int removed, int added);
    // A soft break was inserted at boxPosition.
    void insertedAt(int boxPosition);

    // Where a line whose uncut rest starts at start is cut: at most pieceLength() on, at a
    // place where a line may break near there, else between two characters as the user
    // sees them.
    int cutAfter(QStringView line, int start) const;

private:
    int m_piece = kPiece;
    // Sorted.
    QList<int> m_positions;
};

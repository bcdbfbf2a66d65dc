#pragma once

#include <QList>
#include <QString>
#include <QStringView>
#include <QTextBlock>

#include <functional>
#include <memory>

class QTextCursor;
class QTextDocument;

// A text box lays a line out whole, and a line of many thousands of characters, more so
// one without a place to break it, takes it seconds at every edit. So the box shows such a
// line as several blocks of at most kLongest units, with soft breaks between them: breaks
// of its own, which are positions in the box but no characters of the text. A block that
// continues the line of the block before it is marked so; the mark goes with the break.
class SoftBreaks final
{
public:
    // The length a line is cut into, and the length past which a block is cut.
    static constexpr int kPiece = 2048;
    static constexpr int kLongest = 2 * kPiece;

    // Told when the first soft break comes and when the last one goes.
    explicit SoftBreaks(std::function<void(bool any)> anyChanged);
    ~SoftBreaks();
    SoftBreaks(const SoftBreaks &) = delete;
    SoftBreaks &operator=(const SoftBreaks &) = delete;

    // Whether block continues the line of the block before it.
    static bool continuesLine(const QTextBlock &block);

    qsizetype count() const;
    // The soft breaks' positions in [from, to).
    qsizetype countIn(int from, int to) const;

    // Inserts text at cursor, each of its line feeds a line break (a block of its own);
    // a line longer than kPiece is cut into soft-broken blocks. The caller opens the edit
    // block and keeps the insertion out of the undo history.
    void insert(QTextCursor &cursor, QStringView text);
    // The first block from from to to that is longer than kLongest; an invalid one if none.
    static QTextBlock firstLongBlock(const QTextDocument *document, int from, int to);
    // Cuts the blocks from first to last that are longer than kLongest.
    void cutLongBlocks(QTextDocument *document, int from, int to);

    // The text from from to to, with separator between lines and nothing at a soft break.
    QString text(const QTextDocument *document, int from, int to, QStringView separator) const;

    // The marks of one document, shared with them: they may outlive this.
    struct Registry;

private:
    void markSoft(const QTextBlock &block);
    QList<int> positions() const;

    std::shared_ptr<Registry> m_registry;
};

#include "widgets/SoftBreaks.h"

#include <QTextBlock>
#include <QTextBoundaryFinder>
#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>
#include <set>

struct SoftBreaks::Registry
{
    std::set<const QTextBlockUserData *> marks;
    std::function<void(bool any)> anyChanged;
};

namespace {

// The mark of a block that continues the line of the block before it. The document owns
// it and deletes it with the break before the block, which is when the two blocks join.
class ContinuesLine final : public QTextBlockUserData
{
public:
    ContinuesLine(std::shared_ptr<SoftBreaks::Registry> registry, const QTextBlock &block);
    ~ContinuesLine() override;
    ContinuesLine(const ContinuesLine &) = delete;
    ContinuesLine &operator=(const ContinuesLine &) = delete;

    // The block keeps its handle as long as it lives, whatever is edited around it.
    QTextBlock block;

private:
    std::shared_ptr<SoftBreaks::Registry> m_registry;
};

// Where a line starting at start is cut: at most kPiece on, at a place where a line may
// break near there, else between two characters as the user sees them.
int cutAfter(QStringView text, int start)
{
    constexpr int kLookBack = 256;
    const int want = start + SoftBreaks::kPiece;
    const int from = qMax(start, want - kLookBack);
    // Only a window of the text is looked at: a finder reads all it is given.
    const QString window = text.mid(from, want - from + 4).toString();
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

} // namespace

ContinuesLine::ContinuesLine(std::shared_ptr<SoftBreaks::Registry> registry,
                             const QTextBlock &continued)
    : block(continued)
    , m_registry(std::move(registry))
{
    m_registry->marks.insert(this);
    if (m_registry->marks.size() == 1 && m_registry->anyChanged)
        m_registry->anyChanged(true);
}

ContinuesLine::~ContinuesLine()
{
    m_registry->marks.erase(this);
    if (m_registry->marks.empty() && m_registry->anyChanged)
        m_registry->anyChanged(false);
}

SoftBreaks::SoftBreaks(std::function<void(bool any)> anyChanged)
    : m_registry(std::make_shared<Registry>())
{
    m_registry->anyChanged = std::move(anyChanged);
}

SoftBreaks::~SoftBreaks()
{
    // The document, and the marks in it, may outlive this.
    m_registry->anyChanged = nullptr;
}

bool SoftBreaks::continuesLine(const QTextBlock &block)
{
    return block.isValid() && dynamic_cast<const ContinuesLine *>(block.userData()) != nullptr;
}

qsizetype SoftBreaks::count() const
{
    return qsizetype(m_registry->marks.size());
}

QList<int> SoftBreaks::positions() const
{
    QList<int> found;
    found.reserve(count());
    for (const QTextBlockUserData *mark : m_registry->marks)
        found.append(static_cast<const ContinuesLine *>(mark)->block.position() - 1);
    std::sort(found.begin(), found.end());
    return found;
}

qsizetype SoftBreaks::countIn(int from, int to) const
{
    // Asked at every typed key, mostly with nothing selected.
    if (from >= to || m_registry->marks.empty())
        return 0;
    const QList<int> all = positions();
    return std::lower_bound(all.begin(), all.end(), to)
        - std::lower_bound(all.begin(), all.end(), from);
}

void SoftBreaks::markSoft(const QTextBlock &block)
{
    const_cast<QTextBlock &>(block).setUserData(new ContinuesLine(m_registry, block));
}

void SoftBreaks::insert(QTextCursor &cursor, QStringView text)
{
    const int first = cursor.position();
    // What is not inserted yet starts at run; the line, or what is left of it once pieces
    // have been cut from it, at lineStart.
    qsizetype run = 0;
    qsizetype lineStart = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == u'\n') {
            lineStart = i + 1;
        } else if (i - lineStart == kPiece) {
            const int cut = cutAfter(text, int(lineStart));
            cursor.insertText(text.mid(run, cut - run).toString());
            cursor.insertBlock();
            markSoft(cursor.block());
            run = lineStart = cut;
            i = cut - 1;
        }
    }
    cursor.insertText(text.mid(run).toString());
    // The text that stood before and after the insertion in its first and last lines.
    cutLongBlocks(cursor.document(), first, cursor.position());
}

QTextBlock SoftBreaks::firstLongBlock(const QTextDocument *document, int from, int to)
{
    for (QTextBlock block = document->findBlock(from); block.isValid() && block.position() <= to;
         block = block.next()) {
        if (block.length() - 1 > kLongest)
            return block;
    }
    return {};
}

void SoftBreaks::cutLongBlocks(QTextDocument *document, int from, int to)
{
    for (QTextBlock block = firstLongBlock(document, from, to); block.isValid();
         block = firstLongBlock(document, block.position(), to)) {
        const int cut = cutAfter(block.text(), 0);
        QTextCursor cursor(block);
        cursor.setPosition(block.position() + cut);
        cursor.insertBlock();
        markSoft(cursor.block());
        ++to;
    }
}

QString SoftBreaks::text(const QTextDocument *document, int from, int to,
                         QStringView separator) const
{
    QString raw;
    if (from == 0 && to == document->characterCount() - 1) {
        raw = document->toRawText();
    } else {
        QTextCursor range(const_cast<QTextDocument *>(document));
        range.setPosition(from);
        range.setPosition(to, QTextCursor::KeepAnchor);
        raw = range.selectedText();
    }
    if (m_registry->marks.empty())
        return raw.replace(QChar::ParagraphSeparator, separator.toString());
    const QList<int> soft = positions();
    auto next = std::lower_bound(soft.begin(), soft.end(), from);
    QString out;
    out.reserve(raw.size() + raw.size() / 8);
    qsizetype copied = 0;
    for (qsizetype i = 0; i < raw.size(); ++i) {
        if (raw[i] != QChar::ParagraphSeparator)
            continue;
        out.append(QStringView(raw).mid(copied, i - copied));
        copied = i + 1;
        while (next != soft.end() && *next < from + i)
            ++next;
        if (next != soft.end() && *next == from + i)
            continue;
        out.append(separator);
    }
    out.append(QStringView(raw).mid(copied));
    return out;
}

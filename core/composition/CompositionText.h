#pragma once

#include <QList>
#include <QString>
#include <QStringView>

#include <limits>
#include <optional>

// The composition's text as the user made it: its lines, CR LF between them, its capacity,
// its count, and the user's own edits to undo and redo. Positions count one unit for each
// line break; the text goes out with CR LF there.
class CompositionText final
{
public:
    // The text [from, from + removed) became inserted; one line feed for each line break.
    struct Edit
    {
        qsizetype from = 0;
        qsizetype removed = 0;
        QString inserted;
    };

    // A user's edit goes into the undo history; the program's own edit clears it.
    enum class Origin { User, Program };

    qsizetype size() const { return m_text.size(); }
    // One line feed for each line break.
    const QString &lines() const { return m_text; }
    // With CR LF between lines: what is published, copied and saved.
    QString text() const { return between(0, size()); }
    QString between(qsizetype from, qsizetype to) const;
    // The length of text(), counted without building it: the composition's count.
    qsizetype length() const { return m_text.size() + m_breaks; }
    qsizetype lengthBetween(qsizetype from, qsizetype to) const;

    void setCapacity(qsizetype capacity) { m_capacity = capacity; }
    qsizetype capacity() const { return m_capacity; }
    // Whether the text stays within the capacity once piece (its CR LF, lone CR and lone
    // LF each a line break) replaces [from, to).
    bool fits(qsizetype from, qsizetype to, QStringView piece) const;

    // Replaces [from, to) by lines, which holds a line feed for each line break.
    void replace(qsizetype from, qsizetype to, QStringView lines, Origin origin);

    bool canUndo() const { return !m_done.isEmpty(); }
    bool canRedo() const { return !m_undone.isEmpty(); }
    // The user's last edit undone, or done again: what changed, for the view to follow.
    std::optional<Edit> undo();
    std::optional<Edit> redo();

private:
    struct Step
    {
        // Keys typed or deleted one after the other are undone together, as in any text box.
        enum class Kind { Other, Typing, Deleting };

        qsizetype from = 0;
        QString removed;
        QString inserted;
        Kind kind = Kind::Other;
    };

    void record(Step step);
    Edit apply(const Edit &edit);
    // The last step of from, undone or done again, goes to to.
    std::optional<Edit> moveStep(QList<Step> &from, QList<Step> &to, bool doneAgain);

    QString m_text;
    qsizetype m_breaks = 0;
    qsizetype m_capacity = std::numeric_limits<qsizetype>::max();
    QList<Step> m_done;
    QList<Step> m_undone;
    qsizetype m_historyUnits = 0;
};

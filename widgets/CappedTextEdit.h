#pragma once

#include "widgets/SoftBreaks.h"

#include <QPlainTextEdit>
#include <QStringView>

#include <limits>

// A plain-text box whose text has a capacity, counted as the program counts text: UTF-16
// code units with CR LF between lines. Typing, an input method, pasting and dropping that
// would take the text past it are refused whole; the program checks its own edits with
// fits(). A line of any length answers at once: the box shows a long line as pieces with
// soft breaks between them, which are no part of the text.
class CappedTextEdit final : public QPlainTextEdit
{
    Q_OBJECT

public:
    explicit CappedTextEdit(QWidget *parent = nullptr);

    void setCapacity(qsizetype capacity) { m_capacity = capacity; }

    // The length of the text, CR LF between lines.
    qsizetype textLength() const;
    // Whether the text stays within the capacity once piece replaces the selection.
    bool fits(QStringView piece) const;

    // The text between two of the box's positions, with separator between lines.
    QString textBetween(int from, int to, QStringView separator) const;
    // The program's own edit: replaces cursor's selection by text (each line feed a line
    // break), with soft breaks where its lines are long, outside the box's undo history.
    void insertWithoutUndo(QTextCursor &cursor, QStringView text);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void inputMethodEvent(QInputMethodEvent *event) override;
    bool canInsertFromMimeData(const QMimeData *source) const override;
    void insertFromMimeData(const QMimeData *source) override;
    QMimeData *createMimeDataFromSelection() const override;

private:
    // Moves the caret over a soft break that key would otherwise take for a character.
    void stepOverSoftBreak(const QKeyEvent *event);
    // Cuts the blocks that the user's last edit made longer than a piece may be.
    void cutEditedBlocks();
    // The box's own undo stays off while the text has soft breaks: undoing the removal of
    // one would bring it back as a line break.
    void keepUndoFor(bool softBreaks);

    qsizetype m_capacity = std::numeric_limits<qsizetype>::max();
    SoftBreaks m_softBreaks;
    // Where the user's edits have changed the text since it was last cut; from > to: nowhere.
    int m_editedFrom = 0;
    int m_editedTo = -1;
};

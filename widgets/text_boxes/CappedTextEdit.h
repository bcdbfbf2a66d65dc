#pragma once

#include "core/composition/CompositionText.h"
#include "widgets/text_boxes/SoftBreaks.h"

#include <QPlainTextEdit>
#include <QStringView>

#include <utility>

// A plain-text box that shows a CompositionText and hands it every edit of the user's: keys,
// an input method's commits, paste, drop and the X selection's paste. What the box holds
// besides is its own: it shows a long line as pieces with soft breaks between them, so that
// a line of any length answers at once, and no edit can make a soft break text or a line
// break a soft one. The text has a capacity: typing, an input method, pasting and dropping
// that would take it past it are refused whole. Ctrl+Z and Ctrl+Shift+Z undo and redo the
// user's edits; the program's own edits clear that history.
class CappedTextEdit final : public QPlainTextEdit
{
    Q_OBJECT

public:
    explicit CappedTextEdit(QWidget *parent = nullptr);

    const CompositionText &composition() const { return m_text; }
    void setCapacity(qsizetype capacity) { m_text.setCapacity(capacity); }
    // Tests cut shorter pieces, to reach many soft breaks with little text.
    void setPieceLength(int length) { m_softBreaks.setPieceLength(length); }

    // The text's position of one of the box's, and the box's position of a text position.
    qsizetype toText(int boxPosition) const { return m_softBreaks.toText(boxPosition); }
    int toBox(qsizetype textPosition) const { return m_softBreaks.toBox(textPosition); }
    // The selection in text positions; equal when nothing is selected.
    qsizetype selectionStart() const;
    qsizetype selectionEnd() const;

    // Whether the text stays within the capacity once piece replaces the selection.
    bool fits(QStringView piece) const;

    // The program's own edit: [from, to) of the text becomes lines (a line feed for each
    // line break), the caret then right after it, and the undo history is cleared.
    void replaceText(qsizetype from, qsizetype to, QStringView lines);
    // The user's edit that a key or a drop makes without Qt: the selection becomes text (any
    // line break in it one), if it fits; the caret then right after it.
    void replaceSelectionAsTyped(QStringView text);

    void undoEdit();
    void redoEdit();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void inputMethodEvent(QInputMethodEvent *event) override;
    QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;
    bool canInsertFromMimeData(const QMimeData *source) const override;
    void insertFromMimeData(const QMimeData *source) override;
    QMimeData *createMimeDataFromSelection() const override;
    void dropEvent(QDropEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    // The box's document changed: an edit of the user's, given to the text.
    void followBox(int from, int removed, int added);
    // What the box held in [from, from + length) before an edit, rebuilt from the text.
    QString boxTextBefore(int from, int length) const;
    QString boxTextNow(int from, int length) const;
    // Shows what the text's [from, to) became, lines; returns the box position after it.
    int showEdit(qsizetype from, qsizetype to, QStringView lines);
    // The same, with the caret after it, in view.
    void showWithCaret(qsizetype from, qsizetype to, QStringView lines);
    void insertLines(QTextCursor &cursor, QStringView lines);
    // In one pass over [from, to]: joins the pieces an edit emptied, cuts those it made too
    // long.
    void tidyPieces(int from, int to);
    // Cuts the blocks that the user's last edit made longer than a piece may be.
    void cutEditedBlocks();
    // Runs Qt's handling of a user's edit made at the caret, which replaces the range
    // [from, to] of the box whole (the selection, or none): a soft break there goes with it.
    template<typename Handling>
    void asUsersEdit(int from, int to, Handling handling);
    void userReplace(qsizetype from, qsizetype to, QStringView lines);
    void dropEmptySelection();
    // The caret's line, as far as kSurrounding on either side of the caret.
    std::pair<qsizetype, qsizetype> caretLine() const;
    // Ctrl with Backspace, Delete, Left or Right, over the caret's whole line; false for
    // other keys.
    bool takeWordKey(const QKeyEvent *event);
    // Moves the caret over a soft break that key would otherwise take for a character.
    void stepOverSoftBreak(const QKeyEvent *event);

    CompositionText m_text;
    SoftBreaks m_softBreaks;
    // While the box shows an edit of the text's: its own changes are no user's.
    bool m_showing = false;
    // The box's range that the user's edit under way replaces whole, or the caret where it
    // is made; from > to: no edit under way.
    int m_replacedFrom = 0;
    int m_replacedTo = -1;
    // Where the user's edits have changed the box since it was last cut; from > to: nowhere.
    int m_editedFrom = 0;
    int m_editedTo = -1;
};

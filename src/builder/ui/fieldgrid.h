#pragma once
#include "builder/engineeditor.h"
#include "builder/formlearning.h"

#include <QPointer>
#include <QTableWidget>

namespace lodestar {

// The Engine Builder's field grid: one row per field of the engine's form, the server's name for it
// and what it carries. Server values are typed freely; a program value is typed or picked from the
// value choices in a drop-down that is built afresh each time it opens.
class FieldGrid : public QTableWidget {
    Q_OBJECT
public:
    explicit FieldGrid(QWidget* parent = nullptr);

    std::vector<FieldRow> rows() const;
    void setRows(const std::vector<FieldRow>& rows);
    void setProgramValue(int row, const std::string& value);

    // The rows of a form the builder read, its proposals shown as such (in grey italics, with a tool
    // tip) until they are accepted or the cell is edited.
    void setLearnedRows(const std::vector<LearnedField>& fields);
    bool isProposed(int row) const;
    int proposalCount() const;
    // "Accept Proposals": every proposal becomes the row's value.
    void acceptProposals();

    // Rows that came back holding a plain limited-text placeholder ("$DESCCW$") ask for its limits one
    // after the other, as a value picked from the drop-down does; each is the current cell while asked.
    void askForLimits();

    // Ends the editing of a cell, so what the editor holds is in the cell.
    void endEditing();
    // "Done" of the limits window: a current value that is a plain limited-text placeholder becomes
    // its limit marker; any other value is left as it is.
    void applyLimit(const std::string& characters, const std::string& words);

    void AddRowClick();
    void DeleteRowClick();

signals:
    // A placeholder that takes limits was picked from the value drop-down.
    void limitPlaceholderChosen(const QString& placeholder);
    // The number of proposals not yet accepted has changed.
    void proposalsChanged(int count);

private:
    friend class ProgramValueDelegate;
    void editorOpened(QWidget* editor) { editor_ = editor; }
    void valuePicked(QWidget* editor, const QString& value);
    // A person's edit of a program value: a proposal there is settled.
    void settle(int row);
    void askNextLimit();

    QPointer<QWidget> editor_;   // the cell editor last opened
    std::vector<int> limitRows_; // rows still to ask for limits, the next first
};

} // namespace lodestar

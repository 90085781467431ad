#pragma once
#include "builder/engineeditor.h"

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

private:
    friend class ProgramValueDelegate;
    void editorOpened(QWidget* editor) { editor_ = editor; }
    void valuePicked(QWidget* editor, const QString& value);

    QPointer<QWidget> editor_; // the cell editor last opened
};

} // namespace lodestar

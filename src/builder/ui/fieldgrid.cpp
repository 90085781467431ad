/*
 * Keeps a form's fields as two-column rows, server value and program value, where the program
 * value is edited through a delegate's drop-down of value choices. Proposed program values carry a
 * flag in a custom data role and are styled apart; the number of flagged cells is sent through
 * proposalsChanged wherever it may have changed, and a commit through the drop-down settles the
 * row's proposal. Limit placeholders are asked one row at a time: askForLimits queues the rows,
 * and each applyLimit rewrites the current cell and asks the next. The delegate records every
 * editor it opens, so endEditing can commit it before rows are read, replaced or removed.
 */
#include "fieldgrid.h"

#include "builder/limitmarkers.h"
#include "builder/valuechoices.h"
#include "widgets/qtext.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFont>
#include <QHeaderView>
#include <QPalette>
#include <QStyledItemDelegate>

#include <set>

namespace lodestar {

namespace {

// The proposed flag of a program-value cell; isProposed and proposalCount read only this role,
// never the styling.
constexpr int kProposedRole = Qt::UserRole + 1;

const char* const kProposedTip =
    "Proposed from the page, not accepted yet: Accept Proposals takes it, or edit the cell.";

// A proposal looks unlike a value a person chose: grey italics, with a tool tip that says so.
void markProposed(QTableWidgetItem* cell, bool proposed) {
    cell->setData(kProposedRole, proposed);
    QFont font = cell->font();
    font.setItalic(proposed);
    cell->setFont(font);
    if (proposed) {
        cell->setForeground(QApplication::palette().color(QPalette::Disabled, QPalette::Text));
        cell->setToolTip(QString::fromUtf8(kProposedTip));
    } else {
        // Removing the foreground data, rather than setting a colour, lets the cell take the
        // palette's normal text colour again.
        cell->setData(Qt::ForegroundRole, QVariant());
        cell->setToolTip(QString());
    }
}

// A fresh cell carries no proposed flag, so replacing a cell with one of these drops its proposal.
QTableWidgetItem* cellOf(const std::string& text) {
    auto* cell = new QTableWidgetItem;
    setItemText(cell, text);
    return cell;
}

} // namespace

// The program value's editor: a drop-down that takes typed text and offers the value choices.
class ProgramValueDelegate : public QStyledItemDelegate {
public:
    explicit ProgramValueDelegate(FieldGrid* grid)
        : QStyledItemDelegate(grid)
        , grid_(grid) {}

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override {
        // Only column 1 gets the drop-down; other columns get the default editor, still recorded
        // so endEditing can commit it.
        if (index.column() != 1) {
            QWidget* editor = QStyledItemDelegate::createEditor(parent, option, index);
            grid_->editorOpened(editor);
            return editor;
        }
        auto* combo = new QComboBox(parent);
        combo->setObjectName(QStringLiteral("ProgramValueCombo"));
        combo->setEditable(true);
        // Typed text becomes the cell's value without joining the list, which is rebuilt on every
        // open anyway.
        combo->setInsertPolicy(QComboBox::NoInsert);
        combo->setMaxVisibleItems(20);
        // Each entry says what a submission fills it with.
        for (const auto& choice : valueChoices()) {
            combo->addItem(toQ(choice.placeholder));
            combo->setItemData(combo->count() - 1, toQ(choice.filledWith), Qt::ToolTipRole);
        }
        // Reacting to the pick itself lets valuePicked commit and ask for limits while the editor
        // is still open.
        QObject::connect(combo, &QComboBox::textActivated, grid_,
                         [grid = grid_, combo](const QString& value) { grid->valuePicked(combo, value); });
        grid_->editorOpened(combo);
        return combo;
    }
    void setEditorData(QWidget* editor, const QModelIndex& index) const override {
        auto* combo = qobject_cast<QComboBox*>(editor);
        if (!combo) return QStyledItemDelegate::setEditorData(editor, index);
        // Set as edit text, so a value that is not among the choices still shows.
        combo->setEditText(index.data(Qt::EditRole).toString());
    }
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override {
        auto* combo = qobject_cast<QComboBox*>(editor);
        if (!combo) return QStyledItemDelegate::setModelData(editor, model, index);
        model->setData(index, combo->currentText(), Qt::EditRole);
        // Any commit through the drop-down settles the row, even one that leaves the text
        // unchanged.
        grid_->settle(index.row());
    }

private:
    FieldGrid* grid_;
};

FieldGrid::FieldGrid(QWidget* parent)
    : QTableWidget(0, 2, parent) {
    setHorizontalHeaderLabels({QStringLiteral("Server Value"), QStringLiteral("Program Value")});
    horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch); // two columns of equal width
    horizontalHeader()->setHighlightSections(false);
    verticalHeader()->hide();
    setItemDelegate(new ProgramValueDelegate(this));
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                    QAbstractItemView::AnyKeyPressed | QAbstractItemView::SelectedClicked);

    auto* addRow = new QAction(QStringLiteral("Add Row"), this);
    addRow->setObjectName(QStringLiteral("AddRowM"));
    // The shortcut fires only while the grid or a child of it, such as an open cell editor, has
    // the focus.
    addRow->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_A));
    addRow->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    auto* deleteRow = new QAction(QStringLiteral("Delete Row"), this);
    deleteRow->setObjectName(QStringLiteral("DeleteRowM"));
    connect(addRow, &QAction::triggered, this, &FieldGrid::AddRowClick);
    connect(deleteRow, &QAction::triggered, this, &FieldGrid::DeleteRowClick);
    addAction(addRow);
    addAction(deleteRow);
    setContextMenuPolicy(Qt::ActionsContextMenu);
    // The grid starts with one empty row rather than none.
    setRows({FieldRow{}});
}

std::vector<FieldRow> FieldGrid::rows() const {
    std::vector<FieldRow> out;
    const auto text = [this](int row, int column) {
        const QTableWidgetItem* cell = item(row, column);
        // A cell never created reads as empty text.
        return cell ? itemText(cell) : std::string();
    };
    for (int r = 0; r < rowCount(); ++r)
        out.push_back({text(r, 0), text(r, 1)});
    return out;
}

void FieldGrid::setRows(const std::vector<FieldRow>& rows) {
    // Measured before the cells are replaced, since afterwards none carries the flag; the signal
    // is sent only if there were proposals to lose.
    const bool hadProposals = proposalCount() > 0;
    // Queued limit questions hold row numbers that no longer name the same fields.
    limitRows_.clear();
    // Dropping to zero rows first discards every old cell, so no kept row keeps an old cell or its
    // flag.
    setRowCount(0);
    setRowCount(static_cast<int>(rows.size()));
    for (int r = 0; r < rowCount(); ++r) {
        setItem(r, 0, cellOf(rows[static_cast<size_t>(r)].serverValue));
        setItem(r, 1, cellOf(rows[static_cast<size_t>(r)].programValue));
    }
    if (hadProposals) emit proposalsChanged(0);
}

void FieldGrid::setProgramValue(int row, const std::string& value) {
    const bool wasProposed = isProposed(row);
    setItem(row, 1, cellOf(value));
    // The new cell is unflagged, so the count changes only when the old one was a proposal.
    if (wasProposed) emit proposalsChanged(proposalCount());
}

void FieldGrid::setLearnedRows(const std::vector<LearnedField>& fields) {
    std::vector<FieldRow> rows;
    for (const auto& field : fields)
        rows.push_back(field.row);
    setRows(rows);
    // Flags are set after setRows, so replacing a grid of 2 proposals with learned rows holding 3
    // sends 0, then 3.
    for (size_t r = 0; r < fields.size(); ++r)
        if (fields[r].proposed) markProposed(item(static_cast<int>(r), 1), true);
    emit proposalsChanged(proposalCount());
}

bool FieldGrid::isProposed(int row) const {
    const QTableWidgetItem* cell = item(row, 1);
    return cell && cell->data(kProposedRole).toBool();
}

int FieldGrid::proposalCount() const {
    int count = 0;
    for (int r = 0; r < rowCount(); ++r)
        count += isProposed(r) ? 1 : 0;
    return count;
}

void FieldGrid::acceptProposals() {
    endEditing();
    for (int r = 0; r < rowCount(); ++r)
        if (isProposed(r)) markProposed(item(r, 1), false);
    emit proposalsChanged(0);
}

void FieldGrid::settle(int row) {
    // A row without a proposal sends no signal.
    if (!isProposed(row)) return;
    markProposed(item(row, 1), false);
    emit proposalsChanged(proposalCount());
}

void FieldGrid::askForLimits() {
    limitRows_.clear();
    for (int r = 0; r < rowCount(); ++r)
        if (item(r, 1) && isLimitPlaceholder(fromQ(item(r, 1)->text()))) limitRows_.push_back(r);
    askNextLimit();
}

void FieldGrid::askNextLimit() {
    if (limitRows_.empty()) return;
    const int row = limitRows_.front();
    limitRows_.erase(limitRows_.begin());
    // The asked row becomes current, which is how applyLimit finds it.
    setCurrentCell(row, 1);
    emit limitPlaceholderChosen(item(row, 1)->text());
}

void FieldGrid::endEditing() {
    // editor_ turns null once its editor is destroyed; the state check skips an editor that exists
    // but is no longer editing.
    if (!editor_ || state() != QAbstractItemView::EditingState) return;
    QWidget* editor = editor_;
    commitData(editor);
    // NoHint closes without moving to another cell.
    closeEditor(editor, QAbstractItemDelegate::NoHint);
}

void FieldGrid::applyLimit(const std::string& characters, const std::string& words) {
    endEditing();
    const int row = currentRow();
    if (row < 0) return;
    const QTableWidgetItem* cell = item(row, 1);
    std::string value = cell ? itemText(cell) : std::string();
    // The cell is replaced only when the limit changed the value, which also drops a proposal flag
    // on it.
    if (lodestar::applyLimit(value, characters, words)) setProgramValue(row, value);
    askNextLimit();
}

void FieldGrid::valuePicked(QWidget* editor, const QString& value) {
    // The picked value is in the cell at once, so the limits window finds it there.
    commitData(editor);
    if (isLimitPlaceholder(fromQ(value))) emit limitPlaceholderChosen(value);
}

void FieldGrid::AddRowClick() {
    endEditing();
    const int row = rowCount();
    insertRow(row);
    setItem(row, 0, new QTableWidgetItem);
    setItem(row, 1, new QTableWidgetItem);
}

void FieldGrid::DeleteRowClick() {
    endEditing();
    // A set keeps each row once though both of its cells may be selected, and keeps them ordered.
    std::set<int> doomed;
    for (const QModelIndex& index : selectionModel()->selectedIndexes())
        doomed.insert(index.row());
    // With nothing selected, the current row is the one deleted.
    if (doomed.empty() && currentRow() >= 0) doomed.insert(currentRow());
    const int proposals = proposalCount();
    limitRows_.clear(); // the rows below moved up
    // Removing from the bottom up keeps the numbers still to remove valid: deleting {1, 3} removes
    // 3 first, leaving row 1 in place.
    for (auto it = doomed.rbegin(); it != doomed.rend(); ++it)
        removeRow(*it);
    // Sent only when a proposed row was among those removed.
    if (proposalCount() != proposals) emit proposalsChanged(proposalCount());
}

} // namespace lodestar

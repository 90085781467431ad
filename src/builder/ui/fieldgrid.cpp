#include "fieldgrid.h"

#include "builder/limitmarkers.h"
#include "widgets/qtext.h"

#include <QAction>
#include <QComboBox>
#include <QHeaderView>
#include <QStyledItemDelegate>

#include <set>

namespace lodestar {

// The program value's editor: a drop-down that takes typed text and offers the value choices.
class ProgramValueDelegate : public QStyledItemDelegate {
public:
    explicit ProgramValueDelegate(FieldGrid* grid)
        : QStyledItemDelegate(grid)
        , grid_(grid) {}

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override {
        if (index.column() != 1) {
            QWidget* editor = QStyledItemDelegate::createEditor(parent, option, index);
            grid_->editorOpened(editor);
            return editor;
        }
        auto* combo = new QComboBox(parent);
        combo->setObjectName(QStringLiteral("ProgramValueCombo"));
        combo->setEditable(true);
        combo->setInsertPolicy(QComboBox::NoInsert);
        combo->setMaxVisibleItems(20);
        for (const auto& choice : builderValueChoices())
            combo->addItem(toQ(choice));
        QObject::connect(combo, &QComboBox::textActivated, grid_,
                         [grid = grid_, combo](const QString& value) { grid->valuePicked(combo, value); });
        grid_->editorOpened(combo);
        return combo;
    }
    void setEditorData(QWidget* editor, const QModelIndex& index) const override {
        auto* combo = qobject_cast<QComboBox*>(editor);
        if (!combo) return QStyledItemDelegate::setEditorData(editor, index);
        combo->setEditText(index.data(Qt::EditRole).toString());
    }
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override {
        auto* combo = qobject_cast<QComboBox*>(editor);
        if (!combo) return QStyledItemDelegate::setModelData(editor, model, index);
        model->setData(index, combo->currentText(), Qt::EditRole);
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
    addRow->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_A));
    addRow->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    auto* deleteRow = new QAction(QStringLiteral("Delete Row"), this);
    deleteRow->setObjectName(QStringLiteral("DeleteRowM"));
    connect(addRow, &QAction::triggered, this, &FieldGrid::AddRowClick);
    connect(deleteRow, &QAction::triggered, this, &FieldGrid::DeleteRowClick);
    addAction(addRow);
    addAction(deleteRow);
    setContextMenuPolicy(Qt::ActionsContextMenu);
    setRows({FieldRow{}});
}

std::vector<FieldRow> FieldGrid::rows() const {
    std::vector<FieldRow> out;
    const auto text = [this](int row, int column) {
        const QTableWidgetItem* cell = item(row, column);
        return cell ? fromQ(cell->text()) : std::string();
    };
    for (int r = 0; r < rowCount(); ++r)
        out.push_back({text(r, 0), text(r, 1)});
    return out;
}

void FieldGrid::setRows(const std::vector<FieldRow>& rows) {
    setRowCount(0);
    setRowCount(static_cast<int>(rows.size()));
    for (int r = 0; r < rowCount(); ++r) {
        setItem(r, 0, new QTableWidgetItem(toQ(rows[static_cast<size_t>(r)].serverValue)));
        setItem(r, 1, new QTableWidgetItem(toQ(rows[static_cast<size_t>(r)].programValue)));
    }
}

void FieldGrid::setProgramValue(int row, const std::string& value) {
    setItem(row, 1, new QTableWidgetItem(toQ(value)));
}

void FieldGrid::endEditing() {
    if (!editor_ || state() != QAbstractItemView::EditingState) return;
    QWidget* editor = editor_;
    commitData(editor);
    closeEditor(editor, QAbstractItemDelegate::NoHint);
}

void FieldGrid::applyLimit(const std::string& characters, const std::string& words) {
    endEditing();
    const int row = currentRow();
    if (row < 0) return;
    const QTableWidgetItem* cell = item(row, 1);
    std::string value = cell ? fromQ(cell->text()) : std::string();
    if (lodestar::applyLimit(value, characters, words)) setProgramValue(row, value);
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
    std::set<int> doomed;
    for (const QModelIndex& index : selectionModel()->selectedIndexes())
        doomed.insert(index.row());
    if (doomed.empty() && currentRow() >= 0) doomed.insert(currentRow());
    for (auto it = doomed.rbegin(); it != doomed.rend(); ++it)
        removeRow(*it);
}

} // namespace lodestar

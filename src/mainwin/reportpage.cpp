#include "reportpage.h"

#include "widgets/pagewidgets.h"
#include "widgets/qtext.h"

#include <QAction>
#include <QHeaderView>
#include <QTableWidget>
#include <QVBoxLayout>

namespace lodestar {

namespace {

// A cell of the report table. A server's reason is often wider than its column, so every cell's
// tool tip is the whole of its text: kept once, as the text.
class ReportCell : public QTableWidgetItem {
public:
    explicit ReportCell(QString text)
        : QTableWidgetItem(std::move(text)) {}
    QVariant data(int role) const override {
        return QTableWidgetItem::data(role == Qt::ToolTipRole ? Qt::DisplayRole : role);
    }
    QTableWidgetItem* clone() const override { return new ReportCell(*this); }
};

} // namespace

ReportPage::ReportPage(QWidget* parent)
    : QWidget(parent)
    , Grid1(named(new QTableWidget(0, static_cast<int>(kReportHeader.size()), this), "Grid1")) {
    QStringList header;
    for (const auto& caption : kReportHeader)
        header << toQ(caption);
    Grid1->setHorizontalHeaderLabels(header);
    Grid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Grid1->verticalHeader()->hide();
    Grid1->horizontalHeader()->setStretchLastSection(true);
    Grid1->horizontalHeader()->setDefaultSectionSize(kReportColumnWidth);
    Grid1->verticalHeader()->setDefaultSectionSize(19);
    Grid1->setStyleSheet(QStringLiteral("QTableWidget { gridline-color: silver; }"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Grid1);

    ResetReportM = new QAction(QStringLiteral("Reset Report"), this);
    GenerateHtmlReportM = new QAction(QStringLiteral("Generate HTML Report"), this);
    GenerateTxtReportM = new QAction(QStringLiteral("Generate TXT Report"), this);
    RetryLaterM = new QAction(QStringLiteral("Retry Later"), this);
    RetryLaterM->setObjectName(QStringLiteral("RetryLaterM"));
    auto* firstSeparator = new QAction(this);
    firstSeparator->setSeparator(true);
    auto* secondSeparator = new QAction(this);
    secondSeparator->setSeparator(true);
    Grid1->setContextMenuPolicy(Qt::ActionsContextMenu);
    auto* thirdSeparator = new QAction(this);
    thirdSeparator->setSeparator(true);
    Grid1->addActions({ResetReportM, firstSeparator, GenerateHtmlReportM, secondSeparator, GenerateTxtReportM,
                       thirdSeparator, RetryLaterM});
}

void ReportPage::showTable(const ReportTable& table) {
    for (int c = 0; c < static_cast<int>(table.widths.size()); ++c)
        Grid1->setColumnWidth(c, table.widths[static_cast<size_t>(c)]);
    setRows(table.rows);
}

void ReportPage::setRows(const std::vector<ReportRow>& rows) {
    // The cells already there are kept and only changed texts set again: after a run of many
    // thousand engines most cells stay as they were, and making every cell anew cost more than
    // the rest of recording the run.
    Grid1->setRowCount(static_cast<int>(rows.size()));
    for (int r = 0; r < static_cast<int>(rows.size()); ++r) {
        const auto& row = rows[static_cast<size_t>(r)];
        for (int c = 0; c < static_cast<int>(row.size()); ++c) {
            QString text = toQ(row[static_cast<size_t>(c)]);
            if (QTableWidgetItem* cell = Grid1->item(r, c)) {
                if (cell->text() != text) cell->setText(text);
            } else {
                Grid1->setItem(r, c, new ReportCell(std::move(text)));
            }
        }
    }
}

} // namespace lodestar

#include "reportpage.h"

#include "submit/submissionrun.h"
#include "widgets/pagewidgets.h"
#include "widgets/qtext.h"

#include <QAction>
#include <QEvent>
#include <QHeaderView>
#include <QLabel>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>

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

// What the Error column keeps for its reasons when the engine names take the room they need.
constexpr int kLeastErrorWidth = 160;

} // namespace

ReportPage::ReportPage(QWidget* parent)
    : QWidget(parent)
    , RunSummaryLabel(named(new QLabel(this), "RunSummaryLabel"))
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
    Grid1->viewport()->installEventFilter(this);
    RunSummaryLabel->setFrameShape(QFrame::StyledPanel);
    RunSummaryLabel->setMargin(4);
    RunSummaryLabel->setWordWrap(true);
    RunSummaryLabel->hide();
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(RunSummaryLabel);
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
            const std::string& cell = row[static_cast<size_t>(c)];
            QString text = toQ(c == kErrorColumn ? failureForPeople(cell) : cell);
            if (QTableWidgetItem* cell = Grid1->item(r, c)) {
                if (cell->text() != text) cell->setText(text);
            } else {
                Grid1->setItem(r, c, new ReportCell(std::move(text)));
            }
        }
    }
    fitColumns();
}

void ReportPage::showRunSummary(const QString& text) {
    RunSummaryLabel->setText(text);
    RunSummaryLabel->setVisible(!text.isEmpty());
}

bool ReportPage::eventFilter(QObject* watched, QEvent* event) {
    // A hidden page's table learns its size only when shown: its columns are fitted then.
    if (watched == Grid1->viewport() && event->type() == QEvent::Resize) fitColumns();
    return QWidget::eventFilter(watched, event);
}

// Only what is shown: the widths the table keeps for its file stay as they are. The date and the
// counts take what their texts need, the engine names as much as they need while the reasons keep
// room of their own, and the Error column the rest.
void ReportPage::fitColumns() {
    for (const int c : {kEngineColumn, kDateColumn, kSubmittedColumn, kFailedColumn})
        Grid1->resizeColumnToContents(c);
    const int others =
        Grid1->columnWidth(kDateColumn) + Grid1->columnWidth(kSubmittedColumn) + Grid1->columnWidth(kFailedColumn);
    const int names = Grid1->columnWidth(kEngineColumn);
    const int room = Grid1->viewport()->width() - others - kLeastErrorWidth;
    Grid1->setColumnWidth(kEngineColumn, std::max(kReportColumnWidth, std::min(names, room)));
}

} // namespace lodestar

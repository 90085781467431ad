#include "reportpage.h"

#include "reporttablemodel.h"
#include "widgets/pagewidgets.h"
#include "widgets/qtext.h"

#include <QAction>
#include <QEvent>
#include <QHeaderView>
#include <QLabel>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>

namespace lodestar {

namespace {

// What the Error column keeps for its reasons when the engine names take the room they need.
constexpr int kLeastErrorWidth = 160;
constexpr int kFittedRows = 100;

} // namespace

ReportPage::ReportPage(QWidget* parent)
    : QWidget(parent)
    , RunSummaryLabel(named(new QLabel(this), "RunSummaryLabel"))
    , Grid1(named(new QTableView(this), "Grid1"))
    , rows_(new ReportTableModel(this)) {
    Grid1->setModel(rows_);
    Grid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Grid1->verticalHeader()->hide();
    Grid1->horizontalHeader()->setStretchLastSection(true);
    Grid1->horizontalHeader()->setDefaultSectionSize(kReportColumnWidth);
    // A column is fitted to the rows on screen and this many around them, not to tens of thousands.
    Grid1->horizontalHeader()->setResizeContentsPrecision(kFittedRows);
    Grid1->verticalHeader()->setDefaultSectionSize(19);
    Grid1->setStyleSheet(QStringLiteral("QTableView { gridline-color: silver; }"));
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
    rows_->setRows(rows);
    fitColumns();
}

void ReportPage::showRunSummary(const QString& text) {
    RunSummaryLabel->setText(text);
    RunSummaryLabel->setVisible(!text.isEmpty());
}

bool ReportPage::eventFilter(QObject* watched, QEvent* event) {
    // A hidden page's table learns its size only when shown: its columns are fitted then.
    if (watched == Grid1->viewport() && (event->type() == QEvent::Resize || event->type() == QEvent::Show))
        fitColumns();
    return QWidget::eventFilter(watched, event);
}

// Only what is shown: the widths the table keeps for its file stay as they are. The date and the
// counts take what their texts need, the engine names as much as they need while the reasons keep
// room of their own, and the Error column the rest.
void ReportPage::fitColumns() {
    // Fitted while hidden, Qt would measure every row's cells; shown, only those near the rows on screen.
    // Showing the page fits them.
    if (!Grid1->isVisible()) return;
    for (const int c : {kEngineColumn, kDateColumn, kSubmittedColumn, kFailedColumn})
        Grid1->resizeColumnToContents(c);
    const int others =
        Grid1->columnWidth(kDateColumn) + Grid1->columnWidth(kSubmittedColumn) + Grid1->columnWidth(kFailedColumn);
    const int names = Grid1->columnWidth(kEngineColumn);
    const int room = Grid1->viewport()->width() - others - kLeastErrorWidth;
    Grid1->setColumnWidth(kEngineColumn, std::max(kReportColumnWidth, std::min(names, room)));
}

} // namespace lodestar

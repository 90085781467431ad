// The Batch List window's properties panel and report grid: a read-only look at a listed project.
#include "batchlistwindow.h"

#include "core/messages.h"
#include "submit/batchview.h"
#include "widgets/qtext.h"

#include <algorithm>

#include <QCheckBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <QTableWidget>
#include <QVBoxLayout>

namespace lodestar {

// Sets up the property grid as a read-only Name/Value table and caps the description memo at 70
// pixels. It returns a group box with both on the left and the report settings on the right.
QWidget* BatchListWindow::propertiesBox() {
    PropertyGrid->setHorizontalHeaderLabels({QStringLiteral("Name"), QStringLiteral("Value")});
    PropertyGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    PropertyGrid->verticalHeader()->hide();
    PropertyGrid->horizontalHeader()->setStretchLastSection(true);
    // The Name column is fixed at 130 pixels, and the Value column takes the rest.
    PropertyGrid->setColumnWidth(0, 130);
    DescriptionMemo->setReadOnly(true);
    DescriptionMemo->setMaximumHeight(70);
    auto* box = new QGroupBox(QStringLiteral("Project Properties"), this);
    // The report settings beside the properties, not under them, so the window fits a laptop's height.
    auto* layout = new QHBoxLayout(box);
    auto* properties = new QVBoxLayout;
    properties->addWidget(PropertyGrid, 1);
    properties->addWidget(DescriptionMemo);
    layout->addLayout(properties, 1);
    auto* settings = new QVBoxLayout;
    settings->addWidget(reportSettingsBox());
    // The stretch keeps the settings at the top of the box when the properties column is taller.
    settings->addStretch();
    layout->addLayout(settings);
    return box;
}

QWidget* BatchListWindow::reportSettingsBox() {
    // Read-only line edits still let their text be selected and copied.
    for (QLineEdit* edit : {NameEdit, PageTitleEdit, HeaderTitleEdit, SubTitleEdit, TemplateEdit})
        edit->setReadOnly(true);
    // Shown, not changed: the boxes follow the project, never a click.
    for (QCheckBox* box : {NoEngineURLBox, NoSubmitURLBox, NoReasonBox, NoFailedBox, OnlyThisDateBox}) {
        // Ignoring the mouse and taking no focus means neither a click nor the keyboard can toggle
        // a box, while setChecked in fillPanel still sets them.
        box->setAttribute(Qt::WA_TransparentForMouseEvents);
        box->setFocusPolicy(Qt::NoFocus);
    }
    // Without this range the spin box would keep its default maximum of 99 and clamp larger
    // per-page values; values above 10000 still show as 10000.
    PerPageSpin->setRange(0, 10000);
    PerPageSpin->setReadOnly(true);
    OnlyDateEdit->setReadOnly(true);
    auto* widget = new QWidget(this);
    auto* form = new QFormLayout(widget);
    form->setContentsMargins(0, 0, 0, 0);
    form->addRow(QStringLiteral("Name on Report:"), NameEdit);
    form->addRow(QStringLiteral("Page Title:"), PageTitleEdit);
    form->addRow(QStringLiteral("Header Title:"), HeaderTitleEdit);
    form->addRow(QStringLiteral("Sub Title:"), SubTitleEdit);
    for (QCheckBox* box : {NoEngineURLBox, NoSubmitURLBox, NoReasonBox, NoFailedBox})
        form->addRow(box);
    form->addRow(QStringLiteral("Sites Per Page:"), PerPageSpin);
    form->addRow(OnlyThisDateBox, OnlyDateEdit);
    form->addRow(QStringLiteral("Page Template:"), TemplateEdit);
    return widget;
}

// Clears only the panel; the project list stays as it is.
void BatchListWindow::NewMClick() {
    BatchProjectView cleared;
    cleared.report = clearedReportSettings();
    fillPanel(cleared);
}

void BatchListWindow::showProject(const QString& name) {
    // context_ is called on each show, so the project is read against the main window's current
    // engine and site lists. The panel is filled from the view even when it carries an error, and
    // the message follows.
    const BatchProjectView view = viewBatchProject(home_, fromQ(name), context_());
    fillPanel(view);
    if (!view.error.empty()) showMessage(MessageKind::Error, view.error);
}

void BatchListWindow::fillPanel(const BatchProjectView& view) {
    // A cleared grid keeps one empty row below its heading.
    PropertyGrid->clearContents();
    // The property grid never has fewer than one row: 0 property rows leave one empty row, and 5
    // rows give 5.
    PropertyGrid->setRowCount(std::max<int>(1, static_cast<int>(view.rows.size())));
    for (int r = 0; r < static_cast<int>(view.rows.size()); ++r) {
        PropertyGrid->setItem(r, 0, new QTableWidgetItem(toQ(view.rows[static_cast<size_t>(r)].first)));
        PropertyGrid->setItem(r, 1, new QTableWidgetItem(toQ(view.rows[static_cast<size_t>(r)].second)));
    }
    DescriptionMemo->setPlainText(toQ(view.description).join(QLatin1Char('\n')));

    const ReportSettings& report = view.report;
    NameEdit->setText(toQ(report.name));
    PageTitleEdit->setText(toQ(report.pageTitle));
    HeaderTitleEdit->setText(toQ(report.headerTitle));
    SubTitleEdit->setText(toQ(report.subTitle));
    NoEngineURLBox->setChecked(report.noEngineURL);
    NoSubmitURLBox->setChecked(report.noSubmitURL);
    NoReasonBox->setChecked(report.noReason);
    NoFailedBox->setChecked(report.noFailed);
    PerPageSpin->setValue(report.perPage);
    OnlyThisDateBox->setChecked(report.onlyThisDate);
    OnlyDateEdit->setDate(QDate(report.date.year, report.date.month, report.date.day));
    TemplateEdit->setText(toQ(report.templatePath));

    const auto& rows = view.table.rows;
    // Each report row is read for kReportHeader.size() cells, so every row must hold at least that
    // many. An empty table leaves the grid with no rows.
    ReportGrid->setRowCount(static_cast<int>(rows.size()));
    for (int r = 0; r < static_cast<int>(rows.size()); ++r)
        for (int c = 0; c < static_cast<int>(kReportHeader.size()); ++c)
            ReportGrid->setItem(r, c,
                                new QTableWidgetItem(toQ(rows[static_cast<size_t>(r)][static_cast<size_t>(c)])));
}

} // namespace lodestar

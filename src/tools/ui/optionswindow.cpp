/*
 * Edits the program's options in a two-page window. The constructor builds the Submitting and
 * Report pages, then loads the options stored under home through setOptions. The destructor writes
 * currentOptions back, so edits are saved when the window is destroyed, while OK only closes it.
 * setOptions and currentOptions map Options to and from the widgets, each through a pair of
 * functions for the report and connection parts. The NumberBox spin boxes accept any typed text
 * and settle it when editing ends.
 */
#include "optionswindow.h"

#include "core/messages.h"
#include "core/programversion.h"
#include "core/text.h"
#include "widgets/filechooser.h"
#include "widgets/pagewidgets.h"
#include "widgets/qtext.h"
#include "widgets/windowplace.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

namespace lodestar {

namespace {

// A number box that lets the user type anything and settles it when the box loses focus: a number
// is clamped to the limits, any other text becomes the lower limit.
class NumberBox : public QSpinBox {
public:
    // The range is set before any value, so a later setValue is kept within these limits.
    NumberBox(int low, int high, int step, QWidget* parent)
        : QSpinBox(parent) {
        setRange(low, high);
        setSingleStep(step);
    }

protected:
    // Anything other than a number within the limits is Intermediate rather than Invalid, so no
    // keystroke is refused; with limits 1 to 100, "abc" and "250" are Intermediate and "40" is
    // Acceptable.
    QValidator::State validate(QString& text, int&) const override {
        int value = 0;
        return parseInt(fromQ(text), value) && value >= minimum() && value <= maximum() ? QValidator::Acceptable
                                                                                        : QValidator::Intermediate;
    }
    // With limits 1 to 100, "250" becomes "100" and "x" becomes "1".
    void fixup(QString& text) const override {
        int value = 0;
        text = QString::number(parseInt(fromQ(text), value) ? clampTo(value, minimum(), maximum()) : minimum());
    }
};

// Copies year, month and day field by field; a Date that makes no valid calendar day gives an
// invalid QDate.
QDate toQDate(const Date& date) {
    return QDate(date.year, date.month, date.day);
}

Date fromQDate(const QDate& date) {
    return Date{date.year(), date.month(), date.day()};
}

} // namespace

// The three number boxes take their limits from the kTimeout, kConnections and kPerPage constants;
// only Timeout steps by 5.
OptionsWindow::OptionsWindow(const std::filesystem::path& home, QWidget* parent)
    : QWidget(parent)
    , Pages(named(new QTabWidget(this), "Pages"))
    , ProxyCheck(named(new QCheckBox(QStringLiteral("Use Proxy"), this), "ProxyCheck"))
    , ServerEdit(named(new QLineEdit(this), "ServerEdit"))
    , PortEdit(named(new QLineEdit(this), "PortEdit"))
    , TimeEdit(named(new NumberBox(kTimeoutMin, kTimeoutMax, 5, this), "TimeEdit"))
    , ConnEdit(named(new NumberBox(kConnectionsMin, kConnectionsMax, 1, this), "ConnEdit"))
    , userAgentEdit(named(new QLineEdit(this), "userAgentEdit"))
    , userAgentDefault(named(new QPushButton(QStringLiteral("Default"), this), "userAgentDefault"))
    , DBList(named(new QListWidget(this), "DBList"))
    , AddButton(named(new QPushButton(QStringLiteral("Add"), this), "AddButton"))
    , RNameEdit(named(new QLineEdit(this), "RNameEdit"))
    , RPTitleEdit(named(new QLineEdit(this), "RPTitleEdit"))
    , RHTitleEdit(named(new QLineEdit(this), "RHTitleEdit"))
    , RSTitleEdit(named(new QLineEdit(this), "RSTitleEdit"))
    , EngineURLCheck(named(new QCheckBox(QStringLiteral("Don't Inlude Engine URL"), this), "EngineURLCheck"))
    , SubmitURLCheck(named(new QCheckBox(QStringLiteral("Don't Include Submit URL"), this), "SubmitURLCheck"))
    , ReasonCheck(named(new QCheckBox(QStringLiteral("Don't Include Reason"), this), "ReasonCheck"))
    , FailedCheck(named(new QCheckBox(QStringLiteral("Don't Include Failed Sites"), this), "FailedCheck"))
    , PerPageEdit(named(new NumberBox(kPerPageMin, kPerPageMax, 1, this), "PerPageEdit"))
    , DTP(named(new QDateEdit(this), "DTP"))
    , RDateCheck(named(new QCheckBox(QStringLiteral("Report Only This Date"), this), "RDateCheck"))
    , RTemplateCombo(named(new QComboBox(this), "RTemplateCombo"))
    , OpenButton(named(new QPushButton(QStringLiteral("Open"), this), "OpenButton"))
    , OKButton(named(new QPushButton(QStringLiteral("OK"), this), "OKButton"))
    , home_(home) {
    setWindowTitle(QStringLiteral("Options"));
    DTP->setCalendarPopup(true);
    // The date box shows the pattern datePattern returns, so that pattern is read as Qt's date
    // format syntax.
    DTP->setDisplayFormat(toQ(datePattern()));
    // Editable, so a template path can be typed as well as chosen; reportSettings takes whatever
    // text the box holds.
    RTemplateCombo->setEditable(true);
    RTemplateCombo->setMinimumContentsLength(28);
    connect(OpenButton, &QPushButton::clicked, this, &OptionsWindow::OpenButtonClick);
    // OK only closes the window; saving happens in the destructor.
    connect(OKButton, &QPushButton::clicked, this, &QWidget::close);
    // Default restores the program's own agent and scrolls the box back to its start.
    connect(userAgentDefault, &QPushButton::clicked, this, [this] {
        userAgentEdit->setText(toQ(defaultUserAgent()));
        userAgentEdit->setCursorPosition(0);
    });

    Pages->addTab(submittingPage(), QStringLiteral("Submitting"));
    Pages->addTab(reportPage(), QStringLiteral("Report"));
    auto* okRow = new QHBoxLayout;
    okRow->addStretch();
    okRow->addWidget(OKButton);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Pages);
    layout->addLayout(okRow);

    // Loading comes after the pages are built and wired, so the textChanged connection also gives
    // the agent box its tool tip for the loaded text.
    setOptions(readOptions(home_, today()));
    makeFixedDialog(this, true);
}

// The children are still alive here, because Qt deletes them only in the base destructor. A failed
// write is reported in a message box, since a destructor must not throw.
OptionsWindow::~OptionsWindow() {
    try {
        writeOptions(home_, currentOptions());
    } catch (const std::exception& error) {
        showMessage(MessageKind::Error, error.what());
    }
}

QWidget* OptionsWindow::submittingPage() {
    auto* page = new QWidget(this);
    auto* internet = new QGroupBox(QStringLiteral("Internet"), page);
    auto* form = new QFormLayout(internet);
    form->addRow(ProxyCheck);
    form->addRow(QStringLiteral("Server:"), ServerEdit);
    form->addRow(QStringLiteral("Port:"), PortEdit);
    form->addRow(QStringLiteral("Timeout:"), TimeEdit);
    form->addRow(QStringLiteral("Max Connections:"), ConnEdit);
    // The agent is long; the box shows its start at the window's usual width and scrolls, and its
    // tool tip and the Default button's show it whole.
    const QString agent = toQ(defaultUserAgent());
    // Room for about 40 average characters of the agent.
    userAgentEdit->setMinimumWidth(userAgentEdit->fontMetrics().averageCharWidth() * 40);
    userAgentDefault->setToolTip(agent);
    // The tool tip follows every change of the text, so the full agent shows on hovering.
    connect(userAgentEdit, &QLineEdit::textChanged, userAgentEdit, &QLineEdit::setToolTip);
    auto* userAgent = new QHBoxLayout;
    userAgent->addWidget(userAgentEdit, 1);
    userAgent->addWidget(userAgentDefault);
    auto* userAgentLabel = new QLabel(QStringLiteral("User Agent:"), internet);
    userAgentLabel->setBuddy(userAgentEdit);
    form->addRow(userAgentLabel, userAgent);

    // The program keeps the list it was given but offers no way to change it.
    auto* databases = new QGroupBox(QStringLiteral("Installed Databases"), page);
    // Disabling the box disables the list and Add together. currentOptions still reads DBList, so
    // the loaded list is written back unchanged.
    databases->setEnabled(false);
    auto* text =
        new QLabel(QStringLiteral("This is a list of installed site databases. You can create one by using "
                                  "the engine editor and adding or removing it here."),
                   databases);
    text->setWordWrap(true);
    // Height is capped at 80 pixels.
    DBList->setMaximumHeight(80);
    auto* dbLayout = new QVBoxLayout(databases);
    dbLayout->addWidget(text);
    dbLayout->addWidget(DBList);
    dbLayout->addWidget(AddButton, 0, Qt::AlignRight);

    auto* layout = new QVBoxLayout(page);
    layout->addWidget(internet);
    layout->addWidget(databases);
    layout->addStretch();
    return page;
}

QWidget* OptionsWindow::reportPage() {
    auto* page = new QWidget(this);
    auto* options = new QGroupBox(QStringLiteral("Options"), page);
    auto* form = new QFormLayout(options);
    form->addRow(QStringLiteral("Submitted By:"), RNameEdit);
    form->addRow(QStringLiteral("Page Title:"), RPTitleEdit);
    form->addRow(QStringLiteral("Header Title:"), RHTitleEdit);
    form->addRow(QStringLiteral("Sub Title:"), RSTitleEdit);
    // Each check box takes a whole row of the form, without a label.
    for (auto* check : {EngineURLCheck, SubmitURLCheck, ReasonCheck, FailedCheck})
        form->addRow(check);
    auto* perPage = new QHBoxLayout;
    perPage->addWidget(PerPageEdit);
    // The date box shares the per-page row; the Report Only This Date check sits on the row below.
    perPage->addWidget(DTP);
    perPage->addStretch();
    form->addRow(QStringLiteral("Sites Per Page:"), perPage);
    form->addRow(RDateCheck);
    auto* pageTemplate = new QHBoxLayout;
    pageTemplate->addWidget(RTemplateCombo, 1);
    pageTemplate->addWidget(OpenButton);
    form->addRow(QStringLiteral("Page Template:"), pageTemplate);

    auto* layout = new QVBoxLayout(page);
    layout->addWidget(options);
    layout->addStretch();
    return page;
}

Options OptionsWindow::currentOptions() const {
    // Installed databases are read back from the list's items in their order.
    Options options{reportSettings(), connectionSettings(), {}};
    for (int i = 0; i < DBList->count(); ++i)
        options.installedDatabases.push_back(fromQ(DBList->item(i)->text()));
    return options;
}

// Fills every widget that currentOptions reads back. The spin boxes keep out-of-range stored
// values within their limits, and an empty stored agent comes back as the default agent.
void OptionsWindow::setOptions(const Options& options) {
    setReportSettings(options.report);
    const ConnectionSettings& c = options.connection;
    ProxyCheck->setChecked(c.useProxy);
    ServerEdit->setText(toQ(c.server));
    PortEdit->setText(toQ(c.port));
    TimeEdit->setValue(c.timeout);
    ConnEdit->setValue(c.connections);
    userAgentEdit->setText(toQ(c.userAgent));
    // The cursor moves to the start so the beginning of a long agent is what shows.
    userAgentEdit->setCursorPosition(0);
    DBList->clear();
    DBList->addItems(toQ(options.installedDatabases));
}

ReportSettings OptionsWindow::reportSettings() const {
    ReportSettings r;
    r.name = fromQ(RNameEdit->text());
    r.pageTitle = fromQ(RPTitleEdit->text());
    r.headerTitle = fromQ(RHTitleEdit->text());
    r.subTitle = fromQ(RSTitleEdit->text());
    r.noEngineURL = EngineURLCheck->isChecked();
    r.noSubmitURL = SubmitURLCheck->isChecked();
    r.noReason = ReasonCheck->isChecked();
    r.noFailed = FailedCheck->isChecked();
    r.perPage = PerPageEdit->value();
    r.onlyThisDate = RDateCheck->isChecked();
    r.date = fromQDate(DTP->date());
    // For the editable combo this is the typed or chosen path, whether or not it is in the list.
    r.templatePath = fromQ(RTemplateCombo->currentText());
    return r;
}

void OptionsWindow::setReportSettings(const ReportSettings& r) {
    RNameEdit->setText(toQ(r.name));
    RPTitleEdit->setText(toQ(r.pageTitle));
    RHTitleEdit->setText(toQ(r.headerTitle));
    RSTitleEdit->setText(toQ(r.subTitle));
    EngineURLCheck->setChecked(r.noEngineURL);
    SubmitURLCheck->setChecked(r.noSubmitURL);
    ReasonCheck->setChecked(r.noReason);
    FailedCheck->setChecked(r.noFailed);
    PerPageEdit->setValue(r.perPage);
    RDateCheck->setChecked(r.onlyThisDate);
    DTP->setDate(toQDate(r.date));
    showTemplatePath(toQ(r.templatePath));
}

// Shared by loading and by Open, so both show a path the same way.
void OptionsWindow::showTemplatePath(const QString& path) {
    RTemplateCombo->setEditText(path);
    // A long path shows its end, the file name, and the whole of it on hovering.
    RTemplateCombo->lineEdit()->setCursorPosition(static_cast<int>(path.size()));
    RTemplateCombo->setToolTip(path);
}

ConnectionSettings OptionsWindow::connectionSettings() const {
    // The values are listed in the order of ConnectionSettings' members: proxy flag, server, port,
    // timeout, connections, agent.
    return {ProxyCheck->isChecked(), fromQ(ServerEdit->text()), fromQ(PortEdit->text()), TimeEdit->value(),
            ConnEdit->value(),
            // As in Options.ini, no agent is the program's own.
            userAgentEdit->text().isEmpty() ? defaultUserAgent() : fromQ(userAgentEdit->text())};
}

void OptionsWindow::OpenButtonClick() {
    // The chooser starts in the Templates folder under home. An empty result, such as from a
    // cancelled chooser, leaves the shown path as it was.
    const QString chosen =
        chooseOpenFile(this, QStringLiteral("Page Template"), toQ((home_ / "Templates").string()));
    if (!chosen.isEmpty()) showTemplatePath(chosen);
}

// The window is centred on every show, after the base handling.
void OptionsWindow::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    centreOnScreen(this);
}

} // namespace lodestar

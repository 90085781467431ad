// The main window's project state: its widgets as a ProjectState and back, the engine list's ticks
// and the report table's display.
#include "mainwindow.h"

#include "core/messages.h"
#include "core/text.h"
#include "profilepage.h"
#include "reportpage.h"
#include "sitespage.h"
#include "startpage.h"
#include "submit/indexnow.h"
#include "tools/ui/projectsettings.h"
#include "widgets/categorytree.h"
#include "widgets/desktopnotify.h"
#include "widgets/qtext.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTime>
#include <QTreeWidget>

namespace lodestar {

// Reads each text field by looping i from 0 to kProfileFieldCount and casting it to ProfileField,
// so those enum values must run from zero without gaps. applyProjectState writes the fields back
// in the same way.
lodestar::Profile MainWindow::currentProfile() const {
    lodestar::Profile p;
    for (int i = 0; i < kProfileFieldCount; ++i) {
        const auto field = static_cast<ProfileField>(i);
        p[field] = fromQ(Profile->textField(field)->text());
    }
    // The combos are stored as indexes, not texts. An index of -1 means nothing is selected, and
    // applyProjectState restores it as such.
    p.language = Profile->LanCombo->currentIndex();
    p.country = Profile->CountryCombo->currentIndex();
    p.siteType = Profile->SiteTypeCombo->currentIndex();
    // Only AdultRadio is read; a false value stands for NoAdultRadio.
    p.adult = Profile->AdultRadio->isChecked();
    p.description = memoLines(Profile->DescMemo);
    return p;
}

// Site choices, submit dates and pass times come from state_, not from widgets, because the sites
// page keeps them there as pairs. Report and connection settings are included only when settings_
// exists; otherwise they keep ProjectState's defaults.
ProjectState MainWindow::currentProjectState() const {
    ProjectState project;
    project.profile = currentProfile();

    project.treeTicks = categoryTicks(Sites->CategoryTree);
    project.checkedEngines = Sites->tickedEngines();
    project.siteChoices = state_.siteChoices;
    project.dateList = state_.dateList;
    project.passTimes = state_.passTimes;
    project.notes = memoLines(Start->NotesMemo);
    project.log = memoLines(Start->LogMemo);
    // The last-modified value is whatever text the label currently shows.
    project.lastModified = fromQ(Start->DateLabel->text());
    if (settings_) {
        project.report = settings_->reportSettings();
        project.connection = settings_->connectionSettings();
    }
    return project;
}

// Writes a ProjectState back into the widgets and state_. It is the counterpart of
// currentProjectState for the profile, the sites page, the notes and the log.
void MainWindow::applyProjectState(const ProjectState& project) {
    const lodestar::Profile& p = project.profile;
    for (int i = 0; i < kProfileFieldCount; ++i) {
        const auto field = static_cast<ProfileField>(i);
        setLineText(Profile->textField(field), p[field]);
    }
    Profile->LanCombo->setCurrentIndex(p.language);
    Profile->CountryCombo->setCurrentIndex(p.country);
    Profile->SiteTypeCombo->setCurrentIndex(p.siteType);
    (p.adult ? Profile->AdultRadio : Profile->NoAdultRadio)->setChecked(true);
    setMemoLines(Profile->DescMemo, p.description);

    setCategoryTicks(Sites->CategoryTree, project.treeTicks);
    Sites->setTicked(project.checkedEngines);
    state_.siteChoices = project.siteChoices;
    state_.dateList = project.dateList;
    state_.passTimes = project.passTimes;
    // drop() is called on each of these only after its list in state_ has been replaced.
    choices_.drop();
    dates_.drop();
    passTimes_.drop();
    // The stored choices have just been replaced, so the category row is selected again for the
    // site now current in SiteList. With no current site, nothing is selected.
    if (const auto* site = Sites->SiteList->currentItem()) selectStoredChoice(fromQ(site->text()));

    setMemoLines(Start->NotesMemo, project.notes);
    setMemoLines(Start->LogMemo, project.log);
    Start->DateLabel->setText(toQ(project.lastModified));
    if (settings_) settings_->setReportSettings(project.report);
}

Lines MainWindow::engineListNames() const {
    return Sites->engineNames();
}

void MainWindow::setEngineTicked(const std::string& name, bool ticked) {
    // A name that is not in the engine list gives row -1 and is ignored.
    if (const int row = Sites->engineRow(name); row >= 0)
        Sites->CheckListBox1->item(row)->setCheckState(ticked ? Qt::Checked : Qt::Unchecked);
}

void MainWindow::showReportTable() {
    Report->showTable(reportTable_);
}

void MainWindow::setRunStartEnabled(bool enabled) {
    StartM->setEnabled(enabled);
}

// SkipEmptyParts removes blank lines, so a log with blank lines comes back shorter after a round
// trip through setSubmissionLog.
Lines MainWindow::submissionLog() const {
    return fromQ(Start->LogMemo->toPlainText().split(QLatin1Char('\n'), Qt::SkipEmptyParts));
}

void MainWindow::setSubmissionLog(const Lines& log) {
    Start->LogMemo->setPlainText(toQ(log).join(QLatin1Char('\n')));
}

void MainWindow::showRunStatus(const std::string& text) {
    showHint(toQ(text));
    // The desktop notification is shown only when the window is not active; the hint is always
    // shown.
    if (!isActiveWindow()) notifyDesktop(windowTitle(), toQ(text));
}

// Stamps the summary with the current time in the locale's short format. It then switches to the
// report page before showing the same status.
void MainWindow::showRunEnded(const std::string& summary) {
    Report->showRunSummary(QStringLiteral("The run ended at %1: %2.")
                               .arg(QLocale().toString(QTime::currentTime(), QLocale::ShortFormat), toQ(summary)));
    NavigationClick(kReportItem);
    showRunStatus(summary);
}

SitePages MainWindow::typedPages() const {
    return parseSitePages(fromQ(Profile->PagesMemo->toPlainText()));
}

SitePages MainWindow::sitePages() const {
    // Keeps only those typed pages that pagesOfSite matches to the profile's URL field.
    return pagesOfSite(typedPages(), currentProfile()[ProfileField::URL]);
}

bool MainWindow::openBatchProject(const std::string& name) {
    // A batch asks nothing about the project open before it.
    state_.changed = false;
    return openProjectNamed(name);
}

} // namespace lodestar

#pragma once
// What the window's run and batch need from the window that holds the open project (the main
// window), declared here where it is used so that the run's windows never see the main window.
#include "core/lines.h"
#include "data/enginedb.h"
#include "data/profile.h"
#include "data/projectfile.h"
#include "data/reporttable.h"
#include "data/sitepages.h"

#include <string>

namespace lodestar {

class WindowRunHost {
public:
    // The project as the windows show it: the ticked engines and categories a run starts with.
    virtual ProjectState currentProjectState() const = 0;
    // The profile alone, read again for each set of records a run builds.
    virtual Profile currentProfile() const = 0;
    virtual const EngineDatabase& engineDatabase() const = 0;
    // The engine's category choice and the date it last passed (null when it has none), looked up
    // for each engine of a run.
    virtual const std::string* siteChoice(const std::string& engine) = 0;
    virtual const std::string* lastSubmitDate(const std::string& engine) = 0;
    // A pass: the engine's date in the date list becomes `dateText`, or the pair is appended.
    virtual void stampDate(const std::string& engine, const std::string& dateText) = 0;
    // The moment of an IndexNow engine's last pass with pages (null when none is kept), and a new one.
    virtual const std::string* lastPassTime(const std::string& engine) = 0;
    virtual void stampPassTime(const std::string& engine, const std::string& timeText) = 0;
    // The site's pages, for the IndexNow engines.
    virtual SitePages sitePages() const = 0;
    virtual void setEngineTicked(const std::string& name, bool ticked) = 0;
    // Start is disabled while a run is going on.
    virtual void setRunStartEnabled(bool enabled) = 0;
    virtual Lines submissionLog() const = 0;
    virtual void setSubmissionLog(const Lines& log) = 0;
    virtual ReportTable& reportTable() = 0;
    virtual void showReportTable() = 0;
    // Where a batch stands: in view, also when the user looks elsewhere.
    virtual void showRunStatus(const std::string& text) = 0;
    // A run has ended and been recorded: its report is shown, with how it ended on top ("12 passed, 3
    // failed, 1 refused"), which is in view as showRunStatus's text is.
    virtual void showRunEnded(const std::string& summary) = 0;
    // "Save": the project file and its report table.
    virtual void saveCurrentProject() = 0;
    // Opens a project of a batch, asking nothing about the project open before it; true when opened
    // whole (a project that cannot be has been named in a message).
    virtual bool openBatchProject(const std::string& name) = 0;

protected:
    ~WindowRunHost() = default;
};

} // namespace lodestar

// The Engine Builder's engine DB projects: a new database, opening and saving one in Engine DB/.
#include "builder/enginedbproject.h"
#include "core/error.h"
#include "core/messages.h"
#include "enginebuilderwindow.h"
#include "newdatabasewindow.h"
#include "openenginedbwindow.h"
#include "saveenginedbwindow.h"
#include "widgets/qtext.h"
#include "widgets/windowplace.h"

#include <QAction>
#include <QLineEdit>
#include <QStatusBar>

namespace lodestar {

namespace fs = std::filesystem;

namespace {

// A typed project name that would leave Engine DB/ or hold control characters is refused aloud.
bool nameRefused(const std::string& name) {
    const std::string fault = projectNameFault(name);
    if (fault.empty()) return false;
    showMessage(MessageKind::Warning, fault);
    return true;
}

} // namespace

void EngineBuilderWindow::connectProjectWindows() {
    auto* newDatabase = newDatabase_.get();
    auto* save = save_.get();
    auto* open = open_.get();
    connect(NewDBM, &QAction::triggered, newDatabase, [newDatabase] { bringUp(newDatabase); });
    connect(DBInfoM, &QAction::triggered, newDatabase, [newDatabase] { bringUp(newDatabase); });
    connect(LoadDBM, &QAction::triggered, open, [open] { bringUp(open); });
    connect(SaveDBM, &QAction::triggered, this, &EngineBuilderWindow::SaveDBClick);
    connect(SaveDBAsM, &QAction::triggered, save, [save] { bringUp(save); });
    connect(
        newDatabase, &NewDatabaseWindow::newDatabaseRequested, this,
        [this, newDatabase](const QString& name, const QString& databaseVersion, const QString& programVersion) {
            if (this->newDatabase(fromQ(name), fromQ(databaseVersion), fromQ(programVersion)))
                newDatabase->close();
        });
    connect(open, &OpenEngineDbWindow::openRequested, this, [this, open](const QString& name) {
        if (openProject(fromQ(name))) open->close();
    });
    connect(save, &SaveEngineDbWindow::saveRequested, this, [this, save](const QString& name) {
        if (saveProjectAs(fromQ(name))) save->close();
    });
}

bool EngineBuilderWindow::newDatabase(const std::string& name, const std::string& databaseVersion,
                                      const std::string& programVersion) {
    if (nameRefused(name)) return false;
    clearEditor();
    db_.reset(databaseVersion, programVersion);
    fileName_ = (engineDbFolder(home_) / name).string();
    fillEngineList();
    return true;
}

bool EngineBuilderWindow::openProject(const std::string& name) {
    if (nameRefused(name)) return false;
    save_->clearName();
    newDatabase_->clearName();
    clearEditor();
    const fs::path path = engineDbFolder(home_) / name;
    try {
        db_.replace(readEngineDbProject(path));
    } catch (const Error& e) {
        showMessage(MessageKind::Error, e.what());
        return false;
    }
    fileName_ = path.string();
    fillEngineList();
    return true;
}

void EngineBuilderWindow::SaveDBClick() {
    if (fileName_.empty())
        bringUp(save_.get());
    else
        saveDb();
}

bool EngineBuilderWindow::saveDb() {
    try {
        writeEngineDbProject(saveDbPath(fileName_), db_.lines());
        return true;
    } catch (const Error& e) {
        showMessage(MessageKind::Error, e.what());
        return false;
    }
}

bool EngineBuilderWindow::saveProjectAs(const std::string& name) {
    if (nameRefused(name)) return false;
    const fs::path path = engineDbFolder(home_) / (name + ".ini");
    std::error_code ec;
    if (fs::exists(path, ec) && showMessage(MessageKind::Information, "Engine DB alread exists. Overwrite?",
                                            MessageButtons::YesNo) != MessageAnswer::Yes)
        return false;
    open_->NameEdit->clear();
    newDatabase_->clearName();
    fileName_ = path.string();
    return saveDb();
}

} // namespace lodestar

// The Engine Builder's engine DB projects: a new database, opening and saving one in Engine DB/, and
// adding its engines to the program.
#include "builder/enginedbproject.h"
#include "builderhost.h"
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
#include <QMenu>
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

std::string addedText(const AddedEngines& changes) {
    std::string text;
    const auto list = [&](const char* caption, const Lines& names) {
        if (names.empty()) return;
        text += caption;
        for (size_t i = 0; i < names.size(); ++i)
            text += (i == 0 ? " " : ", ") + names[i];
        text += ".\n";
    };
    list("Added to the program:", changes.added);
    list("Replaced in the program:", changes.replaced);
    return text + "The engine database as it was is kept as DB.ini.bak.";
}

// Add to Program: every engine of the database the builder holds, stored or opened, goes into the
// program's, and the main window lists it at once.
void addToProgram(BuilderHost* host, const BuilderDatabase& db, const std::string& projectName) {
    if (!host) return;
    if (db.engineCount() == 0) {
        showMessage(MessageKind::Information,
                    "The database has no engines to add: store one with Add Site first.");
        return;
    }
    try {
        showMessage(MessageKind::Information, addedText(host->addToProgram(db.lines(), projectName)));
    } catch (const Error& e) {
        showMessage(MessageKind::Error, e.what());
    }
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

    // "Add to Program" follows "Save DB As" in the menu.
    auto* addToProgramM = new QAction(QStringLiteral("Add to Program"), this);
    addToProgramM->setObjectName(QStringLiteral("AddToProgramM"));
    for (QObject* owner : SaveDBAsM->associatedObjects())
        if (auto* menu = qobject_cast<QMenu*>(owner)) {
            const QList<QAction*> actions = menu->actions();
            const qsizetype next = actions.indexOf(SaveDBAsM) + 1;
            menu->insertAction(next < actions.size() ? actions[next] : nullptr, addToProgramM);
        }
    connect(addToProgramM, &QAction::triggered, this, [this] {
        const std::string name = fileName_.empty()
                                     ? "the Engine Builder's database"
                                     : saveDbPath(fileName_).lexically_relative(home_).generic_string();
        addToProgram(host_, db_, name);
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

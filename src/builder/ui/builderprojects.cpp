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

// A name refused by `fault` (engineDbNameFault for a new one, engineDbEntryFault for one to open) is
// refused aloud.
bool refused(const std::string& fault) {
    // An empty fault means the name passes, with no message.
    if (fault.empty()) return false;
    showMessage(MessageKind::Warning, fault);
    return true;
}

// "Engine DB/Alpha.ini", as the person finds it in the home.
std::string shownPath(const fs::path& home, const fs::path& path) {
    // Relative to the home, with "/" separators on every platform, as generic_string gives them.
    return path.lexically_relative(home).generic_string();
}

// A name given to the database that is already another file's: Save DB would write over that file,
// so the person says first whether that is meant.
bool overwriteAgreed(const fs::path& home, const fs::path& path) {
    std::error_code ec;
    // A path whose existence cannot be checked counts as free, so no question is asked for it.
    if (!fs::exists(path, ec)) return true;
    const std::string question =
        shownPath(home, path) + " already exists: Save DB will write over it. Use this name?";
    return showMessage(MessageKind::Warning, question, MessageButtons::YesNo) == MessageAnswer::Yes;
}

// Lists each non-empty group on its own line. Added {A, B} and replaced {C} give "Added to the
// program: A, B." then "Replaced in the program: C.", followed by the backup note.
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
    // Without a host there is no program to add to, and nothing happens.
    if (!host) return;
    if (db.engineCount() == 0) {
        showMessage(MessageKind::Information,
                    "The database has no engines to add: store one with Add Site first.");
        return;
    }
    try {
        // The host throws Error when nothing was added; its text is then shown as an error instead
        // of the summary.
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
    connect(NewDBM, &QAction::triggered, newDatabase, &NewDatabaseWindow::showForNew);
    connect(DBInfoM, &QAction::triggered, this, [this, newDatabase] {
        // DB Info reuses the new-database window in its information mode, filled with the current
        // name (empty while the database has none) and its two versions.
        const auto [databaseVersion, programVersion] = db_.versions();
        newDatabase->showForInfo(databaseName(), databaseVersion, programVersion);
    });
    connect(LoadDBM, &QAction::triggered, open, [open] { bringUp(open); });
    connect(SaveDBM, &QAction::triggered, this, &EngineBuilderWindow::SaveDBClick);
    connect(SaveDBAsM, &QAction::triggered, save, [save] { bringUp(save); });
    connect(
        newDatabase, &NewDatabaseWindow::newDatabaseRequested, this,
        [this, newDatabase](const QString& name, const QString& databaseVersion, const QString& programVersion) {
            // The window closes only when the request went through, so a refused name leaves it
            // open for another try; the three connections below do the same.
            if (this->newDatabase(fromQ(name), fromQ(databaseVersion), fromQ(programVersion)))
                newDatabase->close();
        });
    connect(newDatabase, &NewDatabaseWindow::infoChanged, this,
            [this, newDatabase](const std::string& name, const std::string& databaseVersion,
                                const std::string& programVersion) {
                if (changeInfo(name, databaseVersion, programVersion)) newDatabase->close();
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
    // The action goes into each menu holding Save DB As, right after it. In a menu of New DB, Load
    // DB, Save DB, Save DB As and a separator, it lands before the separator; with Save DB As
    // last, the null place appends it.
    for (QObject* owner : SaveDBAsM->associatedObjects())
        if (auto* menu = qobject_cast<QMenu*>(owner)) {
            const QList<QAction*> actions = menu->actions();
            const qsizetype next = actions.indexOf(SaveDBAsM) + 1;
            menu->insertAction(next < actions.size() ? actions[next] : nullptr, addToProgramM);
        }
    connect(addToProgramM, &QAction::triggered, this, [this] {
        // Messages name the database by its file relative to the home, or by a general phrase
        // while it has no file name.
        const std::string name = fileName_.empty()
                                     ? "the Engine Builder's database"
                                     : saveDbPath(fileName_).lexically_relative(home_).generic_string();
        addToProgram(host_, db_, name);
    });
}

std::string EngineBuilderWindow::databaseName() const {
    // The stem of the file Save DB writes, so "Engine DB/Alpha.ini" gives "Alpha"; empty while
    // there is no file name.
    return fileName_.empty() ? std::string() : saveDbPath(fileName_).stem().string();
}

void EngineBuilderWindow::showTitle() {
    const std::string name = databaseName();
    // Qt puts the modified mark in place of "[*]" when setWindowModified is on, and leaves it out
    // otherwise.
    setWindowTitle(name.empty() ? QStringLiteral("Engine Builder[*]")
                                : toQ(name) + QStringLiteral("[*] - Engine Builder"));
    setWindowModified(db_.isModified());
}

bool EngineBuilderWindow::askToSaveChanges() {
    // A "No" holds for the changes it was given about, not for later ones.
    if (!db_.isModified() || declinedRevision_ == db_.revision()) return true;
    if (isVisible()) bringUp(this);
    const std::string name = databaseName();
    const std::string question =
        "Save changes to " + (name.empty() ? std::string("the Engine Builder's database") : name) + "?";
    switch (showMessage(MessageKind::Information, question, MessageButtons::YesNoCancel)) {
    case MessageAnswer::Yes:
        // Going on depends on the save working: a failed write returns false and stops what asked.
        if (!fileName_.empty()) return saveDb();
        // Nowhere to save yet: the name comes first, then the person goes on.
        bringUp(save_.get());
        statusBar()->showMessage(QStringLiteral("Choose a name to save the database under, then go on."));
        // False stops the close, open or new database that asked, leaving everything as it was.
        return false;
    case MessageAnswer::No:
        declinedRevision_ = db_.revision();
        return true;
    default:
        return false;
    }
}

bool EngineBuilderWindow::newDatabase(const std::string& name, const std::string& databaseVersion,
                                      const std::string& programVersion) {
    if (refused(engineDbNameFault(name))) return false;
    // saveDbPath gives the file Save DB will write for this name, and that file is what the
    // overwrite check looks at.
    const std::string fileName = (engineDbFolder(home_) / name).string();
    // The overwrite question comes before the one about unsaved changes; refusing either leaves
    // the database, editor and name untouched.
    if (!overwriteAgreed(home_, saveDbPath(fileName)) || !askToSaveChanges()) return false;
    clearEditor();
    db_.reset(databaseVersion, programVersion);
    fileName_ = fileName;
    fillEngineList();
    statusBar()->showMessage(
        toQ("New database " + name + ": Save DB writes it to " + shownPath(home_, saveDbPath(fileName_)) + "."));
    return true;
}

bool EngineBuilderWindow::changeInfo(const std::string& name, const std::string& databaseVersion,
                                     const std::string& programVersion) {
    // A database never saved may keep going without a name.
    const bool unnamed = name.empty() && fileName_.empty();
    // Any name given must pass the same check as a new database's name.
    if (!unnamed && refused(engineDbNameFault(name))) return false;
    const std::string fileName = unnamed ? std::string() : (engineDbFolder(home_) / name).string();
    // A rename is a name given while there is no file name yet, or a name whose saved file
    // differs. Keeping the same name only changes the versions.
    const bool renamed = !unnamed && (fileName_.empty() || saveDbPath(fileName) != saveDbPath(fileName_));
    if (renamed && !overwriteAgreed(home_, saveDbPath(fileName))) return false;
    db_.setVersions(databaseVersion, programVersion);
    if (renamed) {
        fileName_ = fileName;
        db_.markModified(); // nothing under the new name holds the database yet
    }
    showTitle();
    // Only a database with changes to write gets the reminder.
    if (db_.isModified())
        statusBar()->showMessage(
            toQ("Save DB writes the database to " + shownPath(home_, saveDbPath(fileName_)) + "."));
    return true;
}

bool EngineBuilderWindow::openProject(const std::string& name) {
    if (refused(engineDbEntryFault(name))) return false;
    const fs::path path = engineDbFolder(home_) / name;
    Lines lines;
    try {
        lines = readEngineDbProject(path);
    } catch (const Error& e) {
        // Before anything changes, the editor included, and before a question about a database
        // that is not going to be replaced.
        showMessage(MessageKind::Error, e.what());
        return false;
    }
    // Asked only after the file was read, so a database that cannot be opened costs no question.
    if (!askToSaveChanges()) return false;
    // Names typed into the save and new-database windows belong to the database being left.
    save_->clearName();
    newDatabase_->clearName();
    clearEditor();
    db_.replace(std::move(lines));
    // The opened path becomes the file name, so Save DB writes back to saveDbPath of it.
    fileName_ = path.string();
    fillEngineList();
    statusBar()->showMessage(toQ("Opened " + shownPath(home_, path) + "."));
    return true;
}

void EngineBuilderWindow::SaveDBClick() {
    // Without a file name, Save DB acts as Save DB As and brings up its window.
    if (fileName_.empty())
        bringUp(save_.get());
    else
        saveDb();
}

bool EngineBuilderWindow::saveDb() {
    const fs::path path = saveDbPath(fileName_);
    try {
        writeEngineDbProject(path, db_.lines());
    } catch (const Error& e) {
        showMessage(MessageKind::Error, e.what());
        return false;
    }
    // Marked saved only after the write; a failed write leaves the database modified and the title
    // as it was.
    db_.markSaved();
    showTitle();
    const int engines = db_.engineCount();
    // For example "Saved Engine DB/Alpha.ini: 1 engine", with "engines" for any other count, zero
    // included.
    statusBar()->showMessage(toQ("Saved " + shownPath(home_, path) + ": " + std::to_string(engines) +
                                 (engines == 1 ? " engine" : " engines")));
    return true;
}

bool EngineBuilderWindow::saveProjectAs(const std::string& name) {
    if (refused(engineDbNameFault(name))) return false;
    // The file is the name plus ".ini" in the home's Engine DB folder.
    const fs::path path = engineDbFolder(home_) / (name + ".ini");
    std::error_code ec;
    if (fs::exists(path, ec) && showMessage(MessageKind::Information, "Engine DB alread exists. Overwrite?",
                                            MessageButtons::YesNo) != MessageAnswer::Yes)
        return false;
    open_->NameEdit->clear();
    newDatabase_->clearName();
    fileName_ = path.string();
    showTitle();
    return saveDb();
}

} // namespace lodestar

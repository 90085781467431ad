/*
 * Builds and tears down the whole application for GUI tests. The constructor writes the database
 * and extra files into the temporary home before AppWindows is created, so the program reads them
 * at start-up. The other methods drive the shown windows through their menu actions and read back
 * what the home holds.
 */
#include "programfixture.h"

#include "builder/ui/enginebuilderwindow.h"
#include "core/files.h"
#include "data/ui/saveprojectwindow.h"
#include "mainwin/mainwindow.h"

#include <QDirIterator>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace lodestar::test {

RunningProgram::RunningProgram(const Lines& database, const std::map<std::string, std::string>& files) {
    home.writeDatabase(database);
    for (const auto& [name, bytes] : files)
        home.writeFile(name, bytes);
    // Made before AppWindows so the program finds its Projects folder from the start.
    std::filesystem::create_directory(home.path() / "Projects");
    windows = std::make_unique<AppWindows>(home.path());
    main().show();
    if (!QTest::qWaitForWindowExposed(&main())) qWarning("the main window was not shown");
}

RunningProgram::~RunningProgram() {
    // Destroys the windows first, so no window outlives the home or the scripted messages.
    windows.reset();
}

QStringList RunningProgram::files() const {
    const QString root = QString::fromStdString(home.path().string());
    QStringList found;
    QDirIterator it(root, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        // Strips the root and its separator, e.g. "<home>/Projects/Trip" becomes "Projects/Trip".
        const QString path = it.next().mid(root.size() + 1);
        if (path != QLatin1String("DB.ini") && path != QLatin1String("Options.ini")) found << path;
    }
    found.sort();
    return found;
}

std::string RunningProgram::fileText(const std::string& relative) const {
    return readFile(home.path() / relative);
}

EngineBuilderWindow& RunningProgram::openEngineBuilder() {
    action(main(), "EngineBuilderM")->trigger();
    EngineBuilderWindow& builder = windows->engineBuilder();
    // A window that does not appear only warns, so the test goes on and fails on its own checks.
    if (!QTest::qWaitForWindowExposed(&builder)) qWarning("the Engine Builder was not shown");
    return builder;
}

void RunningProgram::saveAs(const QString& name) {
    action(main(), "SaveAsM")->trigger();
    SaveProjectWindow& window = windows->saveProject();
    // Fills the name field and clicks Save as a user would; any question this raises goes to
    // messages.
    window.NameEdit->setText(name);
    window.SaveButton->click();
}

} // namespace lodestar::test

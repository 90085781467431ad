#pragma once
#include "app/appwindows.h"
#include "guitestsupport.h"

#include <QStringList>

#include <map>
#include <memory>

namespace lodestar::test {

// The whole program on a throwaway home that has a Projects folder, its main window shown, every
// question answered Yes or OK until a test installs answers of its own.
class RunningProgram {
public:
    // `files` are written into the home, by name, before the program starts.
    explicit RunningProgram(const Lines& database = sampleDatabase(),
                            const std::map<std::string, std::string>& files = {});
    ~RunningProgram();

    TestHome home;
    ScriptedMessages messages{ScriptedMessages::agree};
    std::unique_ptr<AppWindows> windows;

    MainWindow& main() { return windows->mainWindow(); }
    // The Engine Builder, shown through the main window's "Engine Builder" entry.
    EngineBuilderWindow& openEngineBuilder();
    // Every file and folder under the home, relative and sorted, DB.ini and Options.ini aside.
    QStringList files() const;
    std::string fileText(const std::string& relative) const;
    // Saves the current project under a name through the Save Project As window.
    void saveAs(const QString& name);
};

} // namespace lodestar::test

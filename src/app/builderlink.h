#pragma once
#include "builder/ui/builderhost.h"

#include <filesystem>
#include <utility>

namespace lodestar {

class MainWindow;
class OptionsWindow;
class WindowRun;

// The Engine Builder's view of the rest of the program: the options' connection, the project open in
// the main window with its report table, for downloads and test submissions, and the home's engine
// database, which Add to Program changes.
class BuilderLink : public BuilderHost {
public:
    // The run comes later than the builder in the creation order, so it is given when it exists.
    BuilderLink(MainWindow& main, OptionsWindow& options, std::filesystem::path home)
        : main_(main)
        , options_(options)
        , home_(std::move(home)) {}
    void setRun(const WindowRun* run) { run_ = run; }

    ConnectionSettings connection() const override;
    std::string projectDir() const override;
    Profile currentProfile() const override;
    Lines selectedCategories() const override;
    Lines dateList() const override;
    bool submissionRunning() const override;
    bool recordPassedSite(const std::string& engine) override;
    AddedEngines addToProgram(const Lines& project, const std::string& projectName) override;

private:
    MainWindow& main_;
    OptionsWindow& options_;
    std::filesystem::path home_;
    const WindowRun* run_ = nullptr;
};

} // namespace lodestar

#pragma once
#include "data/settings.h"

namespace lodestar {

// The settings a project file copies from the Options window when saved and into it when opened:
// what the Options window offers the main window, declared beside the window that keeps them.
class ProjectSettings {
public:
    virtual ReportSettings reportSettings() const = 0;
    virtual void setReportSettings(const ReportSettings& settings) = 0;
    virtual ConnectionSettings connectionSettings() const = 0;

protected:
    ~ProjectSettings() = default;
};

} // namespace lodestar

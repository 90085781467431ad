#pragma once
#include "widgets/projectlistwindow.h"

#include <filesystem>

namespace lodestar {

// The "Open Engine DB Project" window: the files of Engine DB/, to open into the Engine Builder or
// to delete.
class OpenEngineDbWindow : public ProjectListWindow {
    Q_OBJECT
public:
    explicit OpenEngineDbWindow(const std::filesystem::path& home, QWidget* parent = nullptr);

    void DeleteButtonClick();

private:
    std::filesystem::path home_;
};

} // namespace lodestar

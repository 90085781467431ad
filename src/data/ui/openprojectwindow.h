#pragma once
#include "widgets/projectlistwindow.h"

#include <filesystem>

namespace lodestar {

// The Open Project window: every project folder under Projects/, to open or delete.
class OpenProjectWindow : public ProjectListWindow {
    Q_OBJECT
public:
    explicit OpenProjectWindow(const std::filesystem::path& home, QWidget* parent = nullptr);

    void DeleteButtonClick();

private:
    std::filesystem::path home_;
};

} // namespace lodestar

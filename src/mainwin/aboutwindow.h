#pragma once
#include <QWidget>

#include <filesystem>

namespace lodestar {

// The About window: who makes the program, its version, where its home is and the libraries it is
// built on.
class AboutWindow : public QWidget {
    Q_OBJECT
public:
    explicit AboutWindow(const std::filesystem::path& home, QWidget* parent = nullptr);

signals:
    // "Check For Program Updates": the database update window takes over.
    void checkForUpdatesRequested();

protected:
    void showEvent(QShowEvent* event) override;
};

} // namespace lodestar

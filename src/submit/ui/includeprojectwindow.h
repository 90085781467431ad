#pragma once
#include <QWidget>

#include <filesystem>

class QLineEdit;
class QListWidget;
class QPushButton;

namespace lodestar {

// IncludeProjectWindow: the "Include Project" window, which adds saved projects to the batch list.
class IncludeProjectWindow : public QWidget {
    Q_OBJECT
public:
    explicit IncludeProjectWindow(std::filesystem::path home, QWidget* parent = nullptr);

    QListWidget* ProjectsList;
    QLineEdit* NameEdit;
    QPushButton* OpenButton;

signals:
    // "Open" with a name: the batch list appends it; this window stays open.
    void includeRequested(const QString& name);

protected:
    void showEvent(QShowEvent* event) override;

private:
    std::filesystem::path home_;
};

} // namespace lodestar

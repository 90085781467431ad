#pragma once
#include <QWidget>

#include <filesystem>

class QLineEdit;
class QListWidget;
class QPushButton;

namespace lodestar {

// The Open Project window: every project folder under Projects/, to open or delete.
class OpenProjectWindow : public QWidget {
    Q_OBJECT
public:
    explicit OpenProjectWindow(const std::filesystem::path& home, QWidget* parent = nullptr);

    QLineEdit* NameEdit;
    QPushButton* OpenButton;
    QListWidget* ProjectsList;
    QPushButton* DeleteButton;

    void OpenButtonClick();
    void DeleteButtonClick();
    // Lists the folders directly inside Projects/, in the order the file system gives them.
    void fillProjectsList();

signals:
    // The main window opens; the window closes only when that worked.
    void openRequested(const QString& name);

protected:
    void showEvent(QShowEvent* event) override;

private:
    std::filesystem::path home_;
};

} // namespace lodestar

#pragma once
#include "data/projectfile.h"
#include "submit/batchqueue.h"

#include <QMainWindow>

#include <filesystem>
#include <functional>
#include <vector>

class QAction;
class QCheckBox;
class QDateEdit;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QSpinBox;
class QTableWidget;

namespace lodestar {

struct BatchProjectView;

// BatchListWindow: the "Batch List" window. Saved projects to submit one after another, with a read-only
// look at any of them and batch list files to keep the list in.
class BatchListWindow : public QMainWindow {
    Q_OBJECT
public:
    // The main window's engine and site lists, for reading a project as the main window would.
    using ContextSource = std::function<ProjectContext()>;

    BatchListWindow(std::filesystem::path home, ContextSource context, QWidget* parent = nullptr);

    QListWidget* ProjectList; // "Profiles": a tick box per entry
    QTableWidget* PropertyGrid;
    QPlainTextEdit* DescriptionMemo;
    QLineEdit* NameEdit;
    QLineEdit* PageTitleEdit;
    QLineEdit* HeaderTitleEdit;
    QLineEdit* SubTitleEdit;
    QCheckBox* NoEngineURLBox;
    QCheckBox* NoSubmitURLBox;
    QCheckBox* NoReasonBox;
    QCheckBox* NoFailedBox;
    QSpinBox* PerPageSpin;
    QCheckBox* OnlyThisDateBox;
    QDateEdit* OnlyDateEdit;
    QLineEdit* TemplateEdit;
    QTableWidget* ReportGrid;
    QPushButton* CloseButton;

    QAction* NewM = nullptr;
    QAction* AddProjectM = nullptr;
    QAction* OpenBatchM = nullptr;
    QAction* SaveBatchM = nullptr;
    QAction* SaveBatchAsM = nullptr;
    QAction* ExitM = nullptr;
    QAction* StartM = nullptr;
    QAction* OptionsM = nullptr;
    QAction* CheckAllM = nullptr;
    QAction* UnCheckAllM = nullptr;
    QAction* HelpM = nullptr;
    QAction* RemoveProjectM = nullptr;

    // The list as the batch queue takes it.
    std::vector<BatchEntry> entries() const;
    // Appends an unticked entry; an empty name is passed over.
    void appendProject(const QString& name);
    // The run check's "Add": appends the name, shows the window and selects the first entry equal
    // to the name ignoring letter case.
    void addAndSelect(const QString& name);
    // The file last opened or saved; empty until then.
    const QString& batchFile() const { return batchFile_; }

    void NewMClick();
    void OpenBatchMClick();
    void SaveBatchMClick();
    void SaveBatchAsMClick();
    void HelpMClick();
    void RemoveProjectMClick();
    void showProject(const QString& name);

signals:
    void includeWindowRequested();
    void optionsWindowRequested();
    void startRequested();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void buildMenus();
    QWidget* listBox();
    QWidget* propertiesBox();
    QWidget* reportSettingsBox();
    QWidget* reportBox();
    void setAllTicks(Qt::CheckState state);
    void fillPanel(const BatchProjectView& view);
    bool writeList(const QString& file);

    std::filesystem::path home_;
    ContextSource context_;
    QString batchFile_;
};

} // namespace lodestar

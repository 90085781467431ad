#pragma once
#include "data/options.h"
#include "projectsettings.h"

#include <QWidget>

#include <filesystem>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLineEdit;
class QListWidget;
class QPushButton;
class QSpinBox;
class QTabWidget;

namespace lodestar {

// The Options window. Its controls are the program-wide settings; it reads
// Options.ini when created and writes it when destroyed at program exit.
class OptionsWindow : public QWidget, public ProjectSettings {
    Q_OBJECT
public:
    explicit OptionsWindow(const std::filesystem::path& home, QWidget* parent = nullptr);
    ~OptionsWindow() override;

    QTabWidget* Pages;
    // Submitting: Internet
    QCheckBox* ProxyCheck;
    QLineEdit* ServerEdit;
    QLineEdit* PortEdit;
    QSpinBox* TimeEdit;
    QSpinBox* ConnEdit;
    QLineEdit* userAgentEdit;
    QPushButton* userAgentDefault; // puts the program's own User-Agent back
    // Submitting: Installed Databases, shown but not in use
    QListWidget* DBList;
    QPushButton* AddButton;
    // Report: Options
    QLineEdit* RNameEdit;
    QLineEdit* RPTitleEdit;
    QLineEdit* RHTitleEdit;
    QLineEdit* RSTitleEdit;
    QCheckBox* EngineURLCheck;
    QCheckBox* SubmitURLCheck;
    QCheckBox* ReasonCheck;
    QCheckBox* FailedCheck;
    QSpinBox* PerPageEdit;
    QDateEdit* DTP;
    QCheckBox* RDateCheck;
    QComboBox* RTemplateCombo;
    QPushButton* OpenButton;
    QPushButton* OKButton;

    Options currentOptions() const;
    // Number boxes clamp what is set here to their limits.
    void setOptions(const Options& options);

    ReportSettings reportSettings() const override;
    void setReportSettings(const ReportSettings& settings) override;
    ConnectionSettings connectionSettings() const override;

    void OpenButtonClick();
    void showTemplatePath(const QString& path);

protected:
    void showEvent(QShowEvent* event) override;

private:
    QWidget* submittingPage();
    QWidget* reportPage();

    std::filesystem::path home_;
};

} // namespace lodestar

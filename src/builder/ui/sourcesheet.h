#pragma once
#include "builder/engineeditor.h"

#include <QWidget>

class QAction;
class QLineEdit;
class QPushButton;

namespace lodestar {

class LazyBrowser;

// The Engine Builder's "Source" sheet: the engine's name and pages, the login it needs ("$LOGIN$"),
// and the browser in which the submit page's form is filled in and read.
class SourceSheet : public QWidget {
    Q_OBJECT
public:
    explicit SourceSheet(QWidget* parent = nullptr);

    void display(const EngineEditor& editor);
    // Writes its own session lines into the editor's, leaving the other markers' lines as they are.
    void read(EngineEditor& editor) const;

    QLineEdit* NameEdit;
    QLineEdit* HomeEdit;
    QLineEdit* SubmitEdit;
    QPushButton* RetrieveButton;
    QPushButton* StopButton;
    QAction* FillOnlyAction; // "Fill Attributes Only[Don't Retrieve Page]" of Retrieve's menu
    QPushButton* FillOnlyButton;
    QLineEdit* LoginPageEdit;
    QLineEdit* LoginDataEdit;
    QPushButton* CaptureLoginButton;
    LazyBrowser* Browser;
};

} // namespace lodestar

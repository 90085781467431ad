#pragma once
#include "builder/engineeditor.h"

#include <QWidget>

class QLineEdit;
class QPushButton;

namespace lodestar {

class LazyBrowser;

// The Engine Builder's "Source" sheet: the engine's name and pages, and the browser in which the
// submit page's form is filled in.
class SourceSheet : public QWidget {
    Q_OBJECT
public:
    explicit SourceSheet(QWidget* parent = nullptr);

    void display(const EngineEditor& editor);
    void read(EngineEditor& editor) const;

    QLineEdit* NameEdit;
    QLineEdit* HomeEdit;
    QLineEdit* SubmitEdit;
    QPushButton* RetrieveButton;
    QPushButton* StopButton;
    LazyBrowser* Browser;
};

} // namespace lodestar

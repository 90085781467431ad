#pragma once
#include <QWidget>

class QGroupBox;

namespace lodestar {

class LazyBrowser;

// The support window: the maker's on-line support form in an embedded browser.
class SupportWindow : public QWidget {
    Q_OBJECT
public:
    SupportWindow(const QString& supportForm, const QString& supportMail, QWidget* parent = nullptr);

protected:
    void showEvent(QShowEvent* event) override;

private:
    QString supportMail_;
    QGroupBox* frame_;
    LazyBrowser* browser_;
};

} // namespace lodestar

/*
 * Shows the support form in a LazyBrowser inside a titled group box, as a fixed dialog, centred
 * each time it appears; the box's title names the mail address.
 */
#include "supportwindow.h"

#include "widgets/lazybrowser.h"
#include "widgets/windowplace.h"

#include <QGroupBox>
#include <QVBoxLayout>

namespace lodestar {

// browser_ is built with frame_ as parent, which works because frame_ is declared, and so
// initialised, before it.
SupportWindow::SupportWindow(const QString& supportForm, const QString& supportMail, QWidget* parent)
    : QWidget(parent)
    , supportMail_(supportMail)
    , frame_(new QGroupBox(this))
    , browser_(new LazyBrowser(frame_)) {
    setWindowTitle(QStringLiteral("Easy Support"));
    frame_->setObjectName(QStringLiteral("SupportFrame"));
    browser_->setObjectName(QStringLiteral("SupportBrowser"));
    browser_->setAddress(supportForm);
    browser_->setMinimumSize(620, 440);
    auto* frameLayout = new QVBoxLayout(frame_);
    frameLayout->addWidget(browser_);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(frame_);
    makeFixedDialog(this, false);
}

void SupportWindow::showEvent(QShowEvent* event) {
    // Set before the base handler so the title is in place when the window first paints.
    frame_->setTitle(QStringLiteral("Sends to ") + supportMail_);
    QWidget::showEvent(event);
    centreOnScreen(this);
}

} // namespace lodestar

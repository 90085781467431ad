/*
 * Creates its WebBrowser only on first request, adds it to a margin-free layout and announces it
 * with created(). A show caused by the program, not by the window system, navigates to the stored
 * address when one is set.
 */
#include "lazybrowser.h"

#include "webbrowser.h"

#include <QShowEvent>
#include <QVBoxLayout>

namespace lodestar {

LazyBrowser::LazyBrowser(QWidget* parent)
    : QWidget(parent) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
}

WebBrowser* LazyBrowser::browser() {
    if (!browser_) {
        browser_ = new WebBrowser(this);
        layout()->addWidget(browser_);
        emit created(browser_);
    }
    return browser_;
}

void LazyBrowser::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (!event->spontaneous() && !address_.isEmpty()) browser()->Navigate(address_);
}

} // namespace lodestar

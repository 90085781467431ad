#include "splashwindow.h"

#include "widgets/picture.h"
#include "widgets/windowplace.h"

#include <QLabel>
#include <QTimer>
#include <QVBoxLayout>

namespace lodestar {

SplashWindow::SplashWindow(QWidget* parent)
    : QWidget(parent) {
    setWindowTitle(QStringLiteral("Lodestar"));
    setAttribute(Qt::WA_DeleteOnClose);
    auto* picture = new QLabel(this);
    picture->setPixmap(productPicture(QSize(420, 240)));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(picture);
    makeFixedDialog(this, true);

    // Started now and served by the event loop: the window goes after two seconds, or as soon as
    // the loop runs when start-up took longer. Precise, so it never goes early.
    auto* timer = new QTimer(this);
    timer->setSingleShot(true);
    timer->setTimerType(Qt::PreciseTimer);
    connect(timer, &QTimer::timeout, this, &QWidget::close);
    timer->start(kShowMilliseconds);
}

void SplashWindow::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    centreOnScreen(this);
}

} // namespace lodestar

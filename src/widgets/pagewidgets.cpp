/*
 * Small helpers for building pages and windows: two event filters that call a stored function on
 * Enter or Return presses and on left-button releases, a bold title label, a scroll area asking
 * for its page's size, and sizing of a window to its screen. Each filter has the watched widget as
 * its QObject parent, so it is deleted with that widget and needs no other owner.
 */
#include "pagewidgets.h"

#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QScreen>
#include <QScrollArea>
#include <QStyle>

namespace lodestar {

namespace {

// An event filter rather than a shortcut: a shortcut follows the focus of the whole program, this
// answers only keys that reach its widget.
class EnterKeyFilter : public QObject {
public:
    EnterKeyFilter(QWidget* widget, std::function<void()> action)
        : QObject(widget)
        , action_(std::move(action)) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                action_();
                // Returning true consumes the key, so the widget itself never sees Enter or
                // Return.
                return true;
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> action_;
};

class LeftClickFilter : public QObject {
public:
    LeftClickFilter(QWidget* widget, std::function<void(const QPoint&)> action)
        : QObject(widget)
        , action_(std::move(action)) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::MouseButtonRelease) {
            const auto* mouse = static_cast<QMouseEvent*>(event);
            // Only the release of the left button is acted on, at its position in the watched
            // widget's coordinates; the base result is returned, so the click is not consumed.
            if (mouse->button() == Qt::LeftButton) action_(mouse->position().toPoint());
        }
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void(const QPoint&)> action_;
};

} // namespace

QLabel* titleLabel(const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    QFont font = label->font();
    font.setBold(true);
    label->setFont(font);
    return label;
}

void onEnterKey(QWidget* widget, std::function<void()> action) {
    widget->installEventFilter(new EnterKeyFilter(widget, std::move(action)));
}

namespace {

class FittingScrollArea : public QScrollArea {
public:
    using QScrollArea::QScrollArea;
    QSize sizeHint() const override {
        // The page's hint grown by the area's margins; with no page set, the base hint. Without
        // this override the window would be sized from the scroll area's own default hint, not the
        // page.
        return widget() ? widget()->sizeHint().grownBy(contentsMargins()) : QScrollArea::sizeHint();
    }
};

} // namespace

QWidget* scrollablePage(QWidget* page) {
    auto* area = new FittingScrollArea;
    area->setFrameShape(QFrame::NoFrame);
    // The area resizes the page to fill it; once the area is smaller than the page's minimum size,
    // scroll bars appear instead.
    area->setWidgetResizable(true);
    area->setWidget(page);
    return area;
}

void fitToScreen(QWidget* window, int width) {
    QSize wanted = window->sizeHint();
    if (width > 0) wanted.setWidth(width);
    if (const QScreen* screen = window->screen()) {
        // The frame a window manager adds is not in the window's size; before the first showing it
        // is not known yet, so room for a title bar is kept.
        QSize frame = window->frameGeometry().size() - window->size();
        // Before the first showing, frameGeometry equals the plain geometry, so the difference is
        // zero high. For example, a title-bar metric of 24 gives a reserve of 8 wide and 40 high.
        if (frame.height() <= 0) frame = QSize(8, window->style()->pixelMetric(QStyle::PM_TitleBarHeight) + 16);
        wanted = wanted.boundedTo(screen->availableGeometry().size() - frame);
    }
    // The minimum size hint wins over the screen bound, so a screen too small for the minimum
    // still gets a window at its minimum size.
    window->resize(wanted.expandedTo(window->minimumSizeHint()));
}

void onLeftClick(QWidget* widget, std::function<void(const QPoint&)> action) {
    widget->installEventFilter(new LeftClickFilter(widget, std::move(action)));
}

} // namespace lodestar

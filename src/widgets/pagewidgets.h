#pragma once
#include <QString>

#include <functional>

class QLabel;
class QPoint;
class QWidget;

namespace lodestar {

// A page's bold section title.
QLabel* titleLabel(const QString& text, QWidget* parent);

// Calls `action` when Enter or Return is pressed in `widget` itself (a list: Enter opens what is
// selected), whatever else in the program listens to that key.
void onEnterKey(QWidget* widget, std::function<void()> action);

// Puts `page` (or a stack of pages) in a frameless scroll area that asks for the page's whole size, so a window opens as
// large as its content where the screen allows and can still be made smaller than it (a laptop's
// screen) without cutting anything off: the page scrolls then.
QWidget* scrollablePage(QWidget* page);

// Resizes `window` to its size hint, kept within the screen's free area, width fixed at `width` when
// given.
void fitToScreen(QWidget* window, int width = 0);

// Calls `action` with the place of every left click on `widget` (for a list, on its viewport: on an
// entry or not); the click still goes on to the widget.
void onLeftClick(QWidget* widget, std::function<void(const QPoint&)> action);

// Gives a control the name other windows and the tests find it by, and returns it.
template <class Widget> Widget* named(Widget* widget, const char* name) {
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

} // namespace lodestar

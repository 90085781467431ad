#pragma once
#include <QString>

#include <functional>

class QLabel;
class QWidget;

namespace lodestar {

// A page's bold section title.
QLabel* titleLabel(const QString& text, QWidget* parent);

// Calls `action` when Enter or Return is pressed in `widget` itself (a list: Enter opens what is
// selected), whatever else in the program listens to that key.
void onEnterKey(QWidget* widget, std::function<void()> action);

// Gives a control the name other windows and the tests find it by, and returns it.
template <class Widget> Widget* named(Widget* widget, const char* name) {
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

} // namespace lodestar

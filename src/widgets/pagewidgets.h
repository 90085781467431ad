#pragma once
#include <QString>

class QLabel;
class QWidget;

namespace lodestar {

// A page's bold section title.
QLabel* titleLabel(const QString& text, QWidget* parent);

// Gives a control the name other windows and the tests find it by, and returns it.
template <class Widget> Widget* named(Widget* widget, const char* name) {
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

} // namespace lodestar

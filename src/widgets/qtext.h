#pragma once
#include "core/lines.h"

#include <QString>
#include <QStringList>

class QLineEdit;
class QPlainTextEdit;

namespace lodestar {

// Core text is bytes; widgets show it as UTF-8. These are the only crossings.
inline QString toQ(const std::string& text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}
inline std::string fromQ(const QString& text) {
    return text.toUtf8().toStdString();
}
QStringList toQ(const Lines& lines);
Lines fromQ(const QStringList& lines);

// Shows a text in a one-line box from its start, so a long text shows its beginning.
void setLineText(QLineEdit* edit, const std::string& text);

// A multi-line box as lines (line breaks of any kind; no line after a last break), and back. Setting
// only a text that differs keeps the box's cursor and counts as no edit.
Lines memoLines(const QPlainTextEdit* memo);
void setMemoLines(QPlainTextEdit* memo, const Lines& lines);

} // namespace lodestar

#pragma once
#include "core/lines.h"

#include <QString>
#include <QStringList>

class QComboBox;
class QLabel;
class QLineEdit;
class QListWidgetItem;
class QPlainTextEdit;
class QTableWidgetItem;

namespace lodestar {

// Core text is bytes; widgets show it as KeptText shows it (UTF-8, else Latin-1). These are the only
// crossings.
QString toQ(const std::string& text);
// A text of the program's own or one a person typed: UTF-8.
inline std::string fromQ(const QString& text) {
    return text.toUtf8().toStdString();
}
QStringList toQ(const Lines& lines);
Lines fromQ(const QStringList& lines);

// A widget set from bytes gives those bytes back while its text is as it was set (KeptText), so
// reading a window back never rewrites what nobody edited.

// Shows a text in a one-line box from its start, so a long text shows its beginning.
void setLineText(QLineEdit* edit, const std::string& text);
std::string lineText(const QLineEdit* edit);
void setLabelText(QLabel* label, const std::string& text);
std::string labelText(const QLabel* label);

// A multi-line box as lines (line breaks of any kind; no line after a last break), and back. Setting
// only a text that differs keeps the box's cursor and counts as no edit. A line keeps its bytes while
// the box holds it unchanged, also when lines before it were added or taken away.
Lines memoLines(const QPlainTextEdit* memo);
void setMemoLines(QPlainTextEdit* memo, const Lines& lines);
// A multi-line box as one text, its line ends as they were while it is not edited (a page's source).
std::string memoText(const QPlainTextEdit* memo);
void setMemoText(QPlainTextEdit* memo, const std::string& text);

// Entries of lists, grids and drop-downs.
void setItemText(QListWidgetItem* item, const std::string& text);
std::string itemText(const QListWidgetItem* item);
void setItemText(QTableWidgetItem* item, const std::string& text);
std::string itemText(const QTableWidgetItem* item);
void addItemText(QComboBox* combo, const std::string& text);
std::string currentItemText(const QComboBox* combo);

} // namespace lodestar

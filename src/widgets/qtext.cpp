#include "qtext.h"

#include <QLineEdit>
#include <QPlainTextEdit>

namespace lodestar {

QStringList toQ(const Lines& lines) {
    QStringList out;
    out.reserve(static_cast<qsizetype>(lines.size()));
    for (const auto& line : lines)
        out << toQ(line);
    return out;
}

Lines fromQ(const QStringList& lines) {
    Lines out;
    out.reserve(static_cast<size_t>(lines.size()));
    for (const auto& line : lines)
        out.push_back(fromQ(line));
    return out;
}

void setLineText(QLineEdit* edit, const std::string& text) {
    edit->setText(toQ(text));
    edit->setCursorPosition(0);
}

Lines memoLines(const QPlainTextEdit* memo) {
    return splitLines(fromQ(memo->toPlainText()));
}

void setMemoLines(QPlainTextEdit* memo, const Lines& lines) {
    const QString joined = toQ(lines).join(QLatin1Char('\n'));
    if (memo->toPlainText() != joined) memo->setPlainText(joined);
}

} // namespace lodestar

/*
 * Moves text between the core's byte strings and Qt widgets. Each setter stores a KeptText beside
 * the shown text: a dynamic property for line edits, labels and plain-text edits, an item data
 * role for list and table items, and the item data for combo boxes. Each getter hands the widget's
 * current text to that KeptText's bytesFor. A getter only works from stored bytes when the
 * matching setter filled that widget.
 */
#include "qtext.h"

#include "kepttext.h"

#include <QComboBox>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QListWidgetItem>
#include <QPlainTextEdit>
#include <QTableWidgetItem>

#include <vector>

// Registers the vector type so the kept lines of a plain-text edit can be stored in a QVariant
// property.
Q_DECLARE_METATYPE(std::vector<lodestar::KeptText>)

namespace lodestar {

namespace {

// Where a widget keeps the bytes it was set from.
constexpr const char* kKeptProperty = "lodestarKeptText";
constexpr const char* kKeptLinesProperty = "lodestarKeptLines";
// A role offset from Qt::UserRole, so item data stored here stays apart from Qt's own roles.
constexpr int kKeptRole = Qt::UserRole + 0x4b54;

KeptText kept(const QObject* widget, const char* property = kKeptProperty) {
    // An unset property yields a default-constructed KeptText.
    return widget->property(property).value<KeptText>();
}

template <class Item> void setKeptItem(Item* item, const std::string& text) {
    const KeptText value(text);
    item->setText(value.shown());
    item->setData(kKeptRole, QVariant::fromValue(value));
}

template <class Item> std::string keptItem(const Item* item) {
    return item->data(kKeptRole).template value<KeptText>().bytesFor(item->text());
}

} // namespace

QString toQ(const std::string& text) {
    return KeptText::show(text);
}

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
    // The KeptText records the text as the edit holds it after setText, so later reads compare
    // against what the widget actually shows.
    edit->setProperty(kKeptProperty, QVariant::fromValue(KeptText(text, edit->text())));
}

std::string lineText(const QLineEdit* edit) {
    return kept(edit).bytesFor(edit->text());
}

void setLabelText(QLabel* label, const std::string& text) {
    label->setText(toQ(text));
    label->setProperty(kKeptProperty, QVariant::fromValue(KeptText(text, label->text())));
}

std::string labelText(const QLabel* label) {
    return kept(label).bytesFor(label->text());
}

Lines memoLines(const QPlainTextEdit* memo) {
    const auto set = memo->property(kKeptLinesProperty).value<std::vector<KeptText>>();
    QHash<QString, size_t> firstShown;
    // Walks backwards so each shown text maps to its smallest index: with "a" at 1 and 4, index 4
    // is inserted first and 1 overwrites it.
    for (size_t i = set.size(); i-- > 0;)
        firstShown.insert(set[i].shown(), i);
    Lines out = splitLines(fromQ(memo->toPlainText()));
    // With no kept lines, every line stays as fromQ gave it, in UTF-8.
    for (size_t i = 0; i < out.size() && !set.empty(); ++i) {
        const QString line = QString::fromUtf8(out[i]);
        // The line set at this place, or one set elsewhere that moved; an edited line takes the
        // encoding of the line it replaced.
        if (i < set.size() && set[i].shown() == line)
            out[i] = set[i].bytes();
        else if (const auto moved = firstShown.constFind(line); moved != firstShown.constEnd())
            out[i] = set[*moved].bytes();
        else
            out[i] = set[std::min(i, set.size() - 1)].bytesFor(line);
    }
    return out;
}

void setMemoLines(QPlainTextEdit* memo, const Lines& lines) {
    std::vector<KeptText> set(lines.begin(), lines.end());
    QStringList shown;
    for (const auto& line : set)
        shown << line.shown();
    const QString joined = shown.join(QLatin1Char('\n'));
    if (memo->toPlainText() != joined) memo->setPlainText(joined);
    // The kept lines are replaced even when the text was unchanged, so later reads map to these
    // bytes.
    memo->setProperty(kKeptLinesProperty, QVariant::fromValue(set));
}

std::string memoText(const QPlainTextEdit* memo) {
    return kept(memo).bytesFor(memo->toPlainText());
}

void setMemoText(QPlainTextEdit* memo, const std::string& text) {
    memo->setPlainText(toQ(text));
    // Like setLineText, the kept text is compared against the widget's own text after
    // setPlainText.
    memo->setProperty(kKeptProperty, QVariant::fromValue(KeptText(text, memo->toPlainText())));
}

void setItemText(QListWidgetItem* item, const std::string& text) {
    setKeptItem(item, text);
}

std::string itemText(const QListWidgetItem* item) {
    return keptItem(item);
}

void setItemText(QTableWidgetItem* item, const std::string& text) {
    setKeptItem(item, text);
}

std::string itemText(const QTableWidgetItem* item) {
    return keptItem(item);
}

void addItemText(QComboBox* combo, const std::string& text) {
    const KeptText value(text);
    combo->addItem(value.shown(), QVariant::fromValue(value));
}

std::string currentItemText(const QComboBox* combo) {
    // An empty combo or an entry added without addItemText has no KeptText data, so a default one
    // is used.
    return combo->currentData().value<KeptText>().bytesFor(combo->currentText());
}

} // namespace lodestar

/*
 * Routes every open, save and folder dialog through a replaceable function kept in a
 * function-local static, one for each kind. An installed chooser answers instead of the dialog and
 * never sees the filter; an empty one falls back to QFileDialog. Each setter swaps in the new
 * chooser and returns the old one, so a caller can restore it.
 */
#include "filechooser.h"

#include <QFileDialog>

namespace lodestar {

namespace {

// A function-local static is built on first use, so it exists whenever a chooser is set or called,
// even during the initialization of other statics.
OpenFileChooser& currentChooser() {
    static OpenFileChooser chooser;
    return chooser;
}

SaveFileChooser& currentSaveChooser() {
    static SaveFileChooser chooser;
    return chooser;
}

FolderChooser& currentFolderChooser() {
    static FolderChooser chooser;
    return chooser;
}

// "Batch List Files (*.dat)|*.DAT" → "Batch List Files (*.dat) (*.DAT *.dat)": Qt takes the patterns
// from the last parentheses and matches them case-sensitively here, so both spellings are offered.
QString dialogFilter(const char* filter) {
    // A null filter gives an empty string. Text without a bar is passed on unchanged.
    if (!filter) return {};
    const QString text = QString::fromLatin1(filter);
    const qsizetype bar = text.indexOf(QLatin1Char('|'));
    if (bar < 0) return text;
    const QString pattern = text.mid(bar + 1);
    return QStringLiteral("%1 (%2 %3)").arg(text.left(bar), pattern, pattern.toLower());
}

} // namespace

QString chooseOpenFile(QWidget* parent, const QString& caption, const QString& startFolder, const char* filter) {
    if (currentChooser()) return currentChooser()(parent, caption, startFolder);
    return QFileDialog::getOpenFileName(parent, caption, startFolder, dialogFilter(filter));
}

OpenFileChooser setOpenFileChooser(OpenFileChooser chooser) {
    // The old chooser is moved out before the new one goes in, and is returned to the caller.
    auto previous = std::move(currentChooser());
    currentChooser() = std::move(chooser);
    return previous;
}

QString chooseSaveFile(QWidget* parent, const QString& caption, const QString& startFolder, const char* filter) {
    if (currentSaveChooser()) return currentSaveChooser()(parent, caption, startFolder);
    return QFileDialog::getSaveFileName(parent, caption, startFolder, dialogFilter(filter));
}

SaveFileChooser setSaveFileChooser(SaveFileChooser chooser) {
    auto previous = std::move(currentSaveChooser());
    currentSaveChooser() = std::move(chooser);
    return previous;
}

QString chooseFolder(QWidget* parent, const QString& caption, const QString& startFolder) {
    if (currentFolderChooser()) return currentFolderChooser()(parent, caption, startFolder);
    return QFileDialog::getExistingDirectory(parent, caption, startFolder);
}

FolderChooser setFolderChooser(FolderChooser chooser) {
    auto previous = std::move(currentFolderChooser());
    currentFolderChooser() = std::move(chooser);
    return previous;
}

} // namespace lodestar

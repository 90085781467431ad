/*
 * Sends every open-file request through one replaceable function held in a function-local static,
 * falling back to Qt's file dialog while that function is empty; setOpenFileChooser swaps it and
 * returns the old one for restoring.
 */
#include "filechooser.h"

#include <QFileDialog>

namespace lodestar {

namespace {

OpenFileChooser& currentChooser() {
    static OpenFileChooser chooser;
    return chooser;
}

} // namespace

QString chooseOpenFile(QWidget* parent, const QString& caption, const QString& startFolder) {
    if (currentChooser()) return currentChooser()(parent, caption, startFolder);
    return QFileDialog::getOpenFileName(parent, caption, startFolder);
}

OpenFileChooser setOpenFileChooser(OpenFileChooser chooser) {
    auto previous = std::move(currentChooser());
    currentChooser() = std::move(chooser);
    return previous;
}

} // namespace lodestar

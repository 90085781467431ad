#pragma once
#include <QString>

#include <functional>

class QWidget;

namespace lodestar {

// Every "open file" chooser of the program goes through here, so tests can pick the file. The
// answer is the chosen file's full path, or empty when the user cancels.
using OpenFileChooser =
    std::function<QString(QWidget* parent, const QString& caption, const QString& startFolder)>;
QString chooseOpenFile(QWidget* parent, const QString& caption, const QString& startFolder);

// Installs the chooser (an empty one restores the file dialog) and returns the previous one.
OpenFileChooser setOpenFileChooser(OpenFileChooser chooser);

} // namespace lodestar

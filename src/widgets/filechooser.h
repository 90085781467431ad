#pragma once
#include <QString>

#include <functional>

class QWidget;

namespace lodestar {

// Every "open file" chooser of the program goes through here, so tests can pick the file. The
// answer is the chosen file's full path, or empty when the user cancels.
using OpenFileChooser =
    std::function<QString(QWidget* parent, const QString& caption, const QString& startFolder)>;
// `filter` is in the program's "Description|*.EXT" form; the hook is not given it.
QString chooseOpenFile(QWidget* parent, const QString& caption, const QString& startFolder,
                       const char* filter = nullptr);

// Installs the chooser (an empty one restores the file dialog) and returns the previous one.
OpenFileChooser setOpenFileChooser(OpenFileChooser chooser);

// Every "save file" chooser likewise: the chosen path, or empty when the user cancels.
using SaveFileChooser = OpenFileChooser;
QString chooseSaveFile(QWidget* parent, const QString& caption, const QString& startFolder,
                       const char* filter = nullptr);
SaveFileChooser setSaveFileChooser(SaveFileChooser chooser);

// Every folder chooser likewise: the chosen folder, or empty when the user cancels.
using FolderChooser = OpenFileChooser;
QString chooseFolder(QWidget* parent, const QString& caption, const QString& startFolder);
FolderChooser setFolderChooser(FolderChooser chooser);

} // namespace lodestar

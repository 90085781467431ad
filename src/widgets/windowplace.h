#pragma once
#include <filesystem>

class QWidget;

namespace lodestar {

// Puts a top-level window in the middle of the available area of its screen.
void centreOnScreen(QWidget* window);

// Shows a window that already exists and brings it to the front without blocking its caller.
void bringUp(QWidget* window);

// Gives a top-level window the place and size kept for it under `name` in the home, when one is kept
// and it still lies on a screen (cut to fit that screen); false, and nothing done, otherwise.
bool restorePlace(QWidget* window, const std::filesystem::path& home, const char* name);
// Keeps a top-level window's place and size (as it stands when not maximized) for the next run. A file
// that cannot be written loses only the place, which is no reason to stop anything.
void keepPlace(const QWidget* window, const std::filesystem::path& home, const char* name);

// A dialog with a caption and a close box that cannot be resized; call once its layout is complete.
void makeFixedDialog(QWidget* window, bool alwaysOnTop);

} // namespace lodestar

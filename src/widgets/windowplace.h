#pragma once

class QWidget;

namespace lodestar {

// Puts a top-level window in the middle of the available area of its screen.
void centreOnScreen(QWidget* window);

// Shows a window that already exists and brings it to the front without blocking its caller.
void bringUp(QWidget* window);

// A dialog with a caption and a close box that cannot be resized; call once its layout is complete.
void makeFixedDialog(QWidget* window, bool alwaysOnTop);

} // namespace lodestar

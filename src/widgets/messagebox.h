#pragma once

namespace lodestar {

// Routes showMessage() to modal QMessageBox windows.
void installMessageBoxHandler();

} // namespace lodestar

#pragma once

namespace pex {

// Ties the running client to its desktop entry and icon (kivopex.desktop and
// the "kivopex" icon of the installation, or the icon built into the program
// when none is installed) and sets the format of the diagnostics. Call once,
// right after the QApplication is made.
void SetUpDesktopIntegration();

}  // namespace pex

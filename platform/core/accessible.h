#pragma once
// What a screen reader is told of the game's windows: each form with the role it has for the
// player (the main window a frame, the dialogs dialogs, a question an alert) and the error box
// an alert, which a screen reader reads whole when it comes up.

namespace platform {

// Installs the accessible interfaces of the forms and the error box; once is enough.
void InstallWindowAccessibility();

}  // namespace platform

#pragma once
// The game speaks French whatever language the system is set to.

class QObject;

namespace platform {

// Makes French the application's locale and installs Qt's own French translations, so standard
// dialogs and controls speak French, with the few of Qt's texts that its French catalogue lacks.
// The translators belong to owner.
void UseFrench(QObject* owner);

}  // namespace platform

#pragma once
// Fonts by the family names the windows ask for, with the installed look-alikes behind them,
// at a character height in pixels.

#include <QFont>
#include <QString>

namespace platform {

enum class Weight { Regular, Bold };

QFont GameFont(const QString& family, int pixelHeight, Weight weight = Weight::Regular);

// The windows' usual font: "MS Sans Serif", 11 pixels.
QFont WindowFont();

}  // namespace platform

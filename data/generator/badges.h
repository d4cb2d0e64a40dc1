#pragma once
// The small pictures: the validate button's glyphs, the application icon and the makers' logo.

#include <QColor>
#include <QImage>

namespace datagen {

// The colour around the rounded button face, the usual face colour of a push button, so the
// glyph's corners melt into the button it sits on.
inline const QColor ButtonFace {0xF0, 0xF0, 0xF0};

// "Valider": a big green tick on a rounded face.
QImage RenderValidateGlyph(int width, int height);
// "Perdu, on recommence": an orange round arrow on the same face.
QImage RenderRetryGlyph(int width, int height);
// The character's head on a transparent square.
QImage RenderIcon(int size);
// "Équipe Vostrel": a round badge with the character and the team's name.
QImage RenderLogo(int size);

}  // namespace datagen

#pragma once
// The small pictures: the validate button's glyphs, the application icon and the makers' logo.

#include <QColor>
#include <QImage>
#include <QPainter>

namespace datagen {

// The colour around the rounded button face, the usual face colour of a push button, so the
// glyph's corners melt into the button it sits on.
inline const QColor ButtonFace{0xF0, 0xF0, 0xF0};

// "Valider": a big green tick on a rounded face.
QImage RenderValidateGlyph(int width, int height);
// "Perdu, on recommence": an orange round arrow on the same face.
QImage RenderRetryGlyph(int width, int height);
// The sizes of the application icon in the desktop's icon theme, and of the window icon.
inline constexpr int IconSizes[] = {16, 24, 32, 48, 64, 128, 256};

// The character's head on a transparent square. At 24 pixels and less the head has fewer,
// bolder details so that it stays readable.
QImage RenderIcon(int size);
// The same drawing on any painter, in a size x size square at its origin.
void PaintIcon(QPainter& painter, int size);
// The parents' program's icon: the same head, a little smaller and to the left, with a card in
// front of it at the lower right showing three rising bars, so that it reads as the game's
// while telling the grown-ups' side. At 24 pixels and less the card has two bold bars.
QImage RenderParentsIcon(int size);
void PaintParentsIcon(QPainter& painter, int size);
// "Équipe Vostrel": a round badge with the character and the team's name.
QImage RenderLogo(int size);

}  // namespace datagen

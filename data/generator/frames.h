#pragma once
// The frames of the main picture area, by the number in their file name.

#include <QImage>

#include <vector>

namespace datagen {

// The numbers of every frame file: 1 to 12 and 100 to 104.
std::vector<int> FrameNumbers();
// Frame `number` at 255 x 319, or drawn afresh at `scale` times that size.
QImage RenderNumberedFrame(int number, int scale = 1);
// The built-in picture of the picture area: a welcome wave, at width x height.
QImage RenderWelcome(int width, int height);

}  // namespace datagen

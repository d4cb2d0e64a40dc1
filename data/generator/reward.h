#pragma once
// The reward picture: a happy wolf waving under a big "BRAVO !".

#include <QImage>

namespace datagen {

// The scene at width x height: the background fills the whole picture and the wolf and the text
// keep their proportions, centred. The glow behind the wolf keeps its own size whatever the
// picture's, so a picture for a high-density screen is asked for at its ordinary size and
// `pixelRatio` device pixels to each pixel: it comes out pixelRatio times as wide and tall.
QImage RenderReward(int width, int height, int pixelRatio = 1);

}  // namespace datagen

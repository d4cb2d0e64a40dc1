#pragma once
// The reward picture: a happy wolf waving under a big "BRAVO !".

#include <QImage>

namespace datagen {

// The scene at width x height: the background fills the whole picture and the wolf and the text
// keep their proportions, centred.
QImage RenderReward(int width, int height);

}  // namespace datagen

#pragma once
// The picture control: shows a Picture either at its own size from the top-left corner,
// clipped, or stretched to the control.

#include "platform/pictures/picture.h"

#include <QWidget>

namespace platform {

class PictureBox : public QWidget {
    Q_OBJECT
public:
    explicit PictureBox(QWidget* parent, bool stretch = false);
    Picture& GetPicture() { return picture; }
    // Loads a file into the picture; on failure the previous picture stays.
    void LoadFromFile(const QString& name) { picture.LoadFromFile(name); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Picture picture;
    bool stretch;
    bool drawFailed = false;
};

}  // namespace platform

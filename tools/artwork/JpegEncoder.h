#pragma once

#include <QByteArray>
#include <QImage>
#include <optional>

namespace ravelkit::artwork {

// Encodes a picture as a JPEG with full-resolution colour (4:4:4). Qt's own JPEG
// writer halves the colour resolution, which leaves blue fringes on small white
// text on the blue buttons; the pictures here are mostly such edges.
// Returns nothing when the library reports an error.
std::optional<QByteArray> encodeJpeg(const QImage& image, int quality);

}  // namespace ravelkit::artwork

#pragma once

#include <QSize>

class QPainter;

namespace ravelkit::artwork {

inline constexpr QSize kThumbnailSize{60, 60};

// A miniature of the service's web site in a browser frame: header with the logo, a
// blue banner, a column of text and a picture. It stands for a link to the site.
void paintThumbnail(QPainter& painter);

}  // namespace ravelkit::artwork

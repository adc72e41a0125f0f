#pragma once

#include <QSize>

class QPainter;

namespace ravelkit::artwork {

class ArtworkFonts;

inline constexpr QSize kBackgroundSize{681, 541};

// The window's background: the service's logo, wordmark and tagline along the top,
// the wizard's title above a framed area that holds the pages, and a plain white
// column on the left where the step buttons and the thumbnail lie.
void paintBackground(QPainter& painter, const ArtworkFonts& fonts);

}  // namespace ravelkit::artwork

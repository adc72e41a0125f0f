#pragma once

#include <QRectF>

class QPainter;

namespace ravelkit::artwork {

// The service's logo: an envelope laid over a window, the mail that becomes a web
// page. Drawn into any square; a small gap separates the envelope from the window
// so that the two read apart even at 16 pixels.
void paintLogo(QPainter& painter, const QRectF& square);

}  // namespace ravelkit::artwork

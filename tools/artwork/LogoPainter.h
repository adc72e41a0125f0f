#pragma once

#include <QImage>
#include <QRectF>

class QPainter;

namespace ravelkit::artwork {

// The service's logo: an envelope laid over a window, the mail that becomes a web
// page. Drawn into any square; a small gap separates the envelope from the window
// so that the two read apart even at 16 pixels.
void paintLogo(QPainter& painter, const QRectF& square);

// The program's icon: the logo alone on a transparent square of this many pixels.
QImage paintLogoIcon(int side);

}  // namespace ravelkit::artwork

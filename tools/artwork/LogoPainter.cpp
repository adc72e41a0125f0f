#include "LogoPainter.h"

#include <QPainter>
#include <QPainterPath>

#include "ArtworkPalette.h"

namespace ravelkit::artwork {

namespace {

// The logo is laid out on a 16 by 16 grid, edges on whole units, so that the
// 16-pixel icon has crisp edges; larger sizes scale the same layout up.
constexpr qreal kGrid = 16.0;

const QRectF kWindowOutline{0.0, 1.0, 13.0, 11.0};
const QRectF kWindowPane{1.0, 3.0, 11.0, 8.0};
const QRectF kEnvelope{6.0, 7.0, 10.0, 8.0};
constexpr qreal kGap = 1.0;

QPainterPath roundedRect(const QRectF& rect, qreal radius) {
    QPainterPath path;
    path.addRoundedRect(rect, radius, radius);
    return path;
}

void paintWindow(QPainter& painter) {
    const QPainterPath cutOut = roundedRect(kEnvelope.adjusted(-kGap, -kGap, kGap, kGap), 2.0);
    QPainterPath pane;
    pane.addRect(kWindowPane);
    const QPainterPath frame = roundedRect(kWindowOutline, 1.5).subtracted(pane).subtracted(cutOut);
    painter.fillPath(pane.subtracted(cutOut), palette::kAccentWash);
    painter.fillPath(frame, palette::kSlate);
}

// At one pixel per grid unit a thin diagonal line only blurs, so the flap is set
// pixel by pixel there: a V of single pixels with a two-pixel tip.
void paintPixelFlap(QPainter& painter) {
    const int left = qRound(kEnvelope.left()) + 1;
    const int right = qRound(kEnvelope.right()) - 2;
    const int top = qRound(kEnvelope.top()) + 1;
    for (int row = 0; row < 4; ++row) {
        painter.fillRect(QRectF(left + row, top + row, 1.0, 1.0), palette::kPaper);
        painter.fillRect(QRectF(right - row, top + row, 1.0, 1.0), palette::kPaper);
    }
}

void paintSmoothFlap(QPainter& painter) {
    painter.setPen(QPen(palette::kPaper, 1.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(Qt::NoBrush);
    const QPointF flap[] = {
        {kEnvelope.left() + 1.5, kEnvelope.top() + 1.5},
        {kEnvelope.center().x(), kEnvelope.top() + 4.5},
        {kEnvelope.right() - 1.5, kEnvelope.top() + 1.5},
    };
    painter.drawPolyline(flap, 3);
}

void paintEnvelope(QPainter& painter, qreal devicePixelsPerUnit) {
    painter.fillPath(roundedRect(kEnvelope, 1.0), palette::kAccent);
    if (devicePixelsPerUnit > 0.75 && devicePixelsPerUnit < 1.5) {
        paintPixelFlap(painter);
    } else {
        paintSmoothFlap(painter);
    }
}

}  // namespace

void paintLogo(QPainter& painter, const QRectF& square) {
    painter.save();
    painter.translate(square.topLeft());
    painter.scale(square.width() / kGrid, square.height() / kGrid);
    painter.setPen(Qt::NoPen);
    paintWindow(painter);
    paintEnvelope(painter, painter.deviceTransform().m11());
    painter.restore();
}

QImage paintLogoIcon(int side) {
    QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    paintLogo(painter, QRectF(0.0, 0.0, side, side));
    painter.end();
    return image;
}

}  // namespace ravelkit::artwork

/*
 * Paints the 60×60 thumbnail in layers: browser chrome, site header, banner and content, then the
 * frame on top. paintThumbnail sets NoPen once before the layers, and the helpers change only the
 * brush, so every shape is filled without an outline. All coordinates are absolute within the
 * 60×60 picture.
 */
#include "ThumbnailPainter.h"

#include <QPainter>

#include "ArtworkPalette.h"
#include "LogoPainter.h"

namespace ravelkit::artwork {

namespace {

const QColor kChrome{0xee, 0xf1, 0xf4};
const QColor kTextLine{0xd3, 0xd8, 0xdf};

// A radius of half the height makes a pill with fully round ends; for example, height 4 gives
// radius 2.
void bar(QPainter& painter, qreal x, qreal y, qreal width, qreal height, const QColor& colour) {
    painter.setBrush(colour);
    painter.drawRoundedRect(QRectF(x, y, width, height), height / 2.0, height / 2.0);
}

void paintBrowserChrome(QPainter& painter) {
    painter.setBrush(kChrome);
    // Spans x 1–59, so the one-pixel ring painted by the frame is left free.
    painter.drawRect(QRectF(1.0, 1.0, 58.0, 8.0));
    for (int dot = 0; dot < 3; ++dot) {
        painter.setBrush(palette::kFaintText);
        // Dot centres fall at x 5, 8.6 and 12.2.
        painter.drawEllipse(QPointF(5.0 + dot * 3.6, 5.0), 1.2, 1.2);
    }
    bar(painter, 16.0, 3.0, 40.0, 4.0, palette::kPaper);
}

void paintSiteHeader(QPainter& painter) {
    // The logo's 16-unit grid is squeezed into an 8×8 square.
    paintLogo(painter, QRectF(4.0, 11.0, 8.0, 8.0));
    bar(painter, 14.0, 13.5, 18.0, 3.0, palette::kInk);
    bar(painter, 38.0, 14.0, 6.0, 2.0, palette::kFaintText);
    bar(painter, 47.0, 14.0, 8.0, 2.0, palette::kFaintText);
}

void paintBanner(QPainter& painter) {
    painter.setBrush(palette::kAccent);
    // The banner fills y 21–35, just below the header.
    painter.drawRect(QRectF(1.0, 21.0, 58.0, 14.0));
    bar(painter, 5.0, 24.5, 30.0, 3.0, palette::kPaper);
    bar(painter, 5.0, 29.5, 22.0, 2.0, palette::kAccentWash);
}

void paintContent(QPainter& painter) {
    const qreal widths[] = {27.0, 29.0, 24.0, 28.0, 18.0};
    for (int line = 0; line < 5; ++line) {
        // Lines start at y 39, 43, 47, 51 and 55; the last one ends at 57.
        bar(painter, 5.0, 39.0 + line * 4.0, widths[line], 2.0, kTextLine);
    }
    // A picture: a washed frame with a hill and a sun.
    const QRectF picture(38.0, 39.0, 17.0, 16.0);
    painter.setBrush(palette::kAccentWash);
    painter.drawRoundedRect(picture, 1.5, 1.5);
    painter.setBrush(QColor(0x9d, 0xbe, 0xf0));
    // The hill's ends lie on the picture's bottom edge at y 55, and it spans x 38–55, the
    // picture's full width.
    const QPointF hill[] = {{38.0, 55.0}, {44.0, 47.0}, {48.0, 51.0}, {51.0, 48.0}, {55.0, 53.0}, {55.0, 55.0}};
    painter.drawPolygon(hill, 6);
    painter.setBrush(QColor(0xf5, 0xb9, 0x42));
    painter.drawEllipse(QPointF(50.5, 43.0), 2.0, 2.0);
}

}  // namespace

void paintThumbnail(QPainter& painter) {
    painter.setPen(Qt::NoPen);
    paintBrowserChrome(painter);
    paintSiteHeader(painter);
    paintBanner(painter);
    paintContent(painter);
    // The frame last, so that it lies over the edges of everything inside.
    painter.setPen(QPen(palette::kBorder, 1.0));
    painter.setBrush(Qt::NoBrush);
    // The 0.5 offset puts the one-pixel pen on pixel centres, so the frame covers exactly the
    // outermost pixel ring, 0 to 59.
    painter.drawRect(QRectF(0.5, 0.5, 59.0, 59.0));
}

}  // namespace ravelkit::artwork

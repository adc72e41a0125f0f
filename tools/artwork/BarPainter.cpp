/*
 * Paints the bar-shaped button pictures. Each public painter gets its colours from coloursFor and
 * its rectangle from barRect, and fills the rounded gradient bar with paintBar. It then draws a
 * triangle marker and a vertically centred label over that bar. Each helper sets its own pen,
 * brush and font before drawing, so the helpers can be called in any order; only the stacking
 * matters, with the bar painted first.
 */
#include "BarPainter.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>

#include "ArtworkFonts.h"
#include "ArtworkPalette.h"

namespace ravelkit::artwork {

namespace {

constexpr qreal kTextPixelSize = 13.0;
// Distance from the picture's edge to the marker: a step bar's marker has its base at x 14 and its
// tip at 20, the previous marker has its tip at 14, and the next marker has its tip at 149 − 14 =
// 135.
constexpr qreal kMarkerInset = 14.0;
constexpr qreal kTextInset = 27.0;
constexpr qreal kMarkerHalfHeight = 4.5;
constexpr qreal kMarkerLength = 6.0;

// One colour set per BarState: the gradient ends, the outline, and the marker and text colours.
struct BarColours {
    QColor top;
    QColor bottom;
    QColor border;
    QColor marker;
    QColor text;
};

// Only Current gets the accent gradient with paper-coloured marker and text; every other state
// falls through to the plain colours.
BarColours coloursFor(BarState state) {
    if (state == BarState::Current) {
        return {palette::kAccentTop, palette::kAccentBottom, palette::kAccentBorder, palette::kPaper, palette::kPaper};
    }
    return {palette::kBarTop, palette::kBarBottom, palette::kBorder, palette::kMarker, palette::kText};
}

// The bar fills the picture but for a one-pixel margin; its outline lies on pixel
// centres so that it stays one crisp pixel wide at 1x.
QRectF barRect(QSize size) {
    // For 149×37 this gives a 146×34 rectangle from (1.5, 1.5), so its right edge lies at 147.5.
    return QRectF(1.5, 1.5, size.width() - 3.0, size.height() - 3.0);
}

void paintBar(QPainter& painter, const QRectF& rect, qreal radius, const BarColours& colours) {
    // The gradient runs from the top edge to the bottom edge, so the colour changes only
    // vertically.
    QLinearGradient fill(rect.topLeft(), rect.bottomLeft());
    fill.setColorAt(0.0, colours.top);
    fill.setColorAt(1.0, colours.bottom);
    painter.setPen(QPen(colours.border, 1.0));
    painter.setBrush(fill);
    painter.drawRoundedRect(rect, radius, radius);
}

void paintMarker(QPainter& painter, qreal tipX, qreal centreY, Direction direction, const QColor& colour) {
    // Forward puts the base left of the tip, so the triangle points right; for example, tip 20
    // gives base 14. Back mirrors this.
    const qreal baseX = direction == Direction::Forward ? tipX - kMarkerLength : tipX + kMarkerLength;
    const QPolygonF triangle{
        {baseX, centreY - kMarkerHalfHeight}, {tipX, centreY}, {baseX, centreY + kMarkerHalfHeight}};
    // Without NoPen, the border pen left by paintBar would outline the triangle and widen it.
    painter.setPen(Qt::NoPen);
    painter.setBrush(colour);
    painter.drawPolygon(triangle);
}

void paintLabel(QPainter& painter, const QFont& font, const QRectF& area, Qt::Alignment alignment, const QString& text,
                const QColor& colour) {
    painter.setFont(font);
    painter.setPen(colour);
    // AlignVCenter is always added, so callers pass only the horizontal alignment.
    painter.drawText(area, alignment | Qt::AlignVCenter, text);
}

}  // namespace

void paintStepBar(QPainter& painter, const ArtworkFonts& fonts, const QString& name, BarState state) {
    const BarColours colours = coloursFor(state);
    const QRectF bar = barRect(kBarButtonSize);
    paintBar(painter, bar, 6.0, colours);
    paintMarker(painter, kMarkerInset + kMarkerLength, bar.center().y(), Direction::Forward, colours.marker);
    // Runs from x 27 to 147.5 − 6 = 141.5, leaving 6 pixels before the bar's right edge.
    const QRectF textArea(kTextInset, bar.top(), bar.right() - kTextInset - 6.0, bar.height());
    const QFont font = state == BarState::Current ? fonts.bold(kTextPixelSize) : fonts.regular(kTextPixelSize);
    paintLabel(painter, font, textArea, Qt::AlignLeft, name, colours.text);
}

void paintNavigationBar(QPainter& painter, const ArtworkFonts& fonts, const QString& word, Direction direction) {
    const BarColours colours = coloursFor(BarState::Normal);
    const QRectF bar = barRect(kBarButtonSize);
    paintBar(painter, bar, 6.0, colours);
    const qreal centreY = bar.center().y();
    const QFont font = fonts.regular(kTextPixelSize);
    if (direction == Direction::Back) {
        paintMarker(painter, kMarkerInset, centreY, Direction::Back, colours.marker);
        const QRectF textArea(kTextInset, bar.top(), bar.width() - kTextInset, bar.height());
        paintLabel(painter, font, textArea, Qt::AlignLeft, word, colours.text);
    } else {
        const qreal width = kBarButtonSize.width();
        paintMarker(painter, width - kMarkerInset, centreY, Direction::Forward, colours.marker);
        // Right-aligned text ends at 149 − 27 = 122, which is 7 pixels before the marker's base at
        // 129.
        const QRectF textArea(bar.left(), bar.top(), width - kTextInset - bar.left(), bar.height());
        paintLabel(painter, font, textArea, Qt::AlignRight, word, colours.text);
    }
}

void paintLoginBar(QPainter& painter, const ArtworkFonts& fonts) {
    const QRectF bar = barRect(kLoginButtonSize);
    paintBar(painter, bar, 5.0, coloursFor(BarState::Normal));
    // The text ends at 12 + 145 = 157, clear of the arrow box that starts at 164.5.
    const QRectF textArea(12.0, bar.top(), bar.width() - 40.0, bar.height());
    paintLabel(painter, fonts.regular(kTextPixelSize), textArea, Qt::AlignLeft, QStringLiteral("log in"),
               palette::kText);

    // The arrow box: a small accent square at the right end with a white arrow.
    const qreal side = 18.0;
    // With the bar's right edge at 186.5, the box spans x 164.5–182.5 and y 4–22, centred on the
    // bar's middle at y 13.
    const QRectF box(bar.right() - 4.0 - side, bar.center().y() - side / 2.0, side, side);
    painter.setPen(Qt::NoPen);
    painter.setBrush(palette::kAccent);
    painter.drawRoundedRect(box, 4.0, 4.0);
    const QPointF c = box.center();
    QPen arrowPen(palette::kPaper, 1.8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    painter.setPen(arrowPen);
    painter.setBrush(Qt::NoBrush);
    // A 9-unit shaft centred in the box; the chevron below ends at the shaft's right end.
    painter.drawLine(QPointF(c.x() - 4.5, c.y()), QPointF(c.x() + 4.5, c.y()));
    const QPointF head[] = {{c.x() + 1.0, c.y() - 3.5}, {c.x() + 4.5, c.y()}, {c.x() + 1.0, c.y() + 3.5}};
    painter.drawPolyline(head, 3);
}

}  // namespace ravelkit::artwork

/*
 * Paints the wizard window's fixed background: a white field, a header with the logo, the wordmark
 * and a rule, the two titles, a shadowed rounded frame for the pages, and the caption beside the
 * web-site thumbnail. paintBackground runs the helpers in a fixed order on one painter. Each
 * helper sets the pen and font it draws with. Every position is in background pixels, taken from
 * the constants below.
 */
#include "BackgroundPainter.h"

#include <QPainter>

#include "ArtworkFonts.h"
#include "ArtworkPalette.h"
#include "LogoPainter.h"

namespace ravelkit::artwork {

namespace {

// Where the window puts its controls, in the background's coordinates (the window
// shows the background at 8, 8): the pages fill 200, 120 to 665, 481 and the
// frame leaves them an 8-pixel white margin.
const QRectF kPageFrame{192.5, 112.5, 480.0, 376.0};
// The .5 coordinates used for 1-pixel lines put them on pixel centres, so each line covers one row
// of pixels instead of blurring over two.
constexpr qreal kColumnLeft = 16.0;
constexpr qreal kColumnRight = 165.0;
constexpr qreal kHeaderRule = 80.5;
constexpr qreal kTitleBaseline = 104.0;
constexpr qreal kThumbnailLeft = 24.0;
constexpr qreal kThumbnailTop = 376.0;

void paintHeader(QPainter& painter, const ArtworkFonts& fonts) {
    paintLogo(painter, QRectF(kColumnLeft, 17.0, 48.0, 48.0));

    QFont wordmark = fonts.bold(34.0);
    wordmark.setLetterSpacing(QFont::AbsoluteSpacing, 2.0);
    painter.setFont(wordmark);
    painter.setPen(palette::kInk);
    painter.drawText(QPointF(82.0, 46.0), QStringLiteral("SKEINPOST"));

    painter.setFont(fonts.regular(14.0));
    painter.setPen(palette::kFaintText);
    painter.drawText(QPointF(84.0, 66.0), QStringLiteral("updates your web site by e-mail"));

    painter.setPen(QPen(palette::kRule, 1.0));
    // The rule runs from the column's left edge to 8 pixels short of the background's right edge.
    painter.drawLine(QPointF(kColumnLeft, kHeaderRule), QPointF(kBackgroundSize.width() - 8.0, kHeaderRule));
}

void paintTitles(QPainter& painter, const ArtworkFonts& fonts) {
    painter.setFont(fonts.bold(16.0));
    painter.setPen(palette::kInk);
    painter.drawText(QPointF(kPageFrame.left() + 1.5, kTitleBaseline), QStringLiteral("Skeinpost installation wizard"));

    QFont caption = fonts.bold(11.0);
    caption.setLetterSpacing(QFont::AbsoluteSpacing, 1.2);
    painter.setFont(caption);
    painter.setPen(palette::kMutedText);
    painter.drawText(QPointF(kColumnLeft + 2.0, kTitleBaseline), QStringLiteral("SETUP STEPS"));
}

void paintPageFrame(QPainter& painter) {
    // A soft shadow under the frame lifts the pages off the window.
    painter.setPen(Qt::NoPen);
    // Three translucent layers, each grown by ring pixels and shifted down by 1: ring 3 reaches 3
    // past the sides, 2 above and 4 below. Where the layers overlap their alpha adds up, so the
    // shadow darkens towards the frame. The frame's white fill, drawn next, covers the inside.
    for (int ring = 3; ring >= 1; --ring) {
        painter.setBrush(QColor(0x1f, 0x29, 0x37, 6));
        const qreal grow = ring;
        painter.drawRoundedRect(kPageFrame.adjusted(-grow, -grow + 1.0, grow, grow + 1.0), 6.0 + grow, 6.0 + grow);
    }
    painter.setPen(QPen(palette::kBorder, 1.0));
    painter.setBrush(palette::kPaper);
    painter.drawRoundedRect(kPageFrame, 6.0, 6.0);
}

void paintWebSiteCaption(QPainter& painter, const ArtworkFonts& fonts) {
    painter.setPen(QPen(palette::kRule, 1.0));
    painter.drawLine(QPointF(kColumnLeft, 352.5), QPointF(kColumnRight, 352.5));

    painter.setFont(fonts.regular(12.0));
    painter.setPen(palette::kMutedText);
    // The text starts at x 94, 70 pixels right of the thumbnail's left edge, on baselines 402 and
    // 417.
    const qreal left = kThumbnailLeft + 60.0 + 10.0;
    painter.drawText(QPointF(left, kThumbnailTop + 26.0), QStringLiteral("visit our"));
    painter.drawText(QPointF(left, kThumbnailTop + 41.0), QStringLiteral("web site"));
}

}  // namespace

void paintBackground(QPainter& painter, const ArtworkFonts& fonts) {
    // Filling the whole background first gives the helpers an opaque white field to draw on.
    painter.fillRect(QRect(QPoint(0, 0), kBackgroundSize), palette::kPaper);
    paintHeader(painter, fonts);
    paintTitles(painter, fonts);
    paintPageFrame(painter);
    paintWebSiteCaption(painter, fonts);
}

}  // namespace ravelkit::artwork

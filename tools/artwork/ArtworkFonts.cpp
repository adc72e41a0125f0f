#include "ArtworkFonts.h"

#include <QFontInfo>
#include <QStringList>
#include <utility>

namespace ravelkit::artwork {

QString ArtworkFonts::findFamily() {
    const QStringList wanted{QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans")};
    for (const QString& family : wanted) {
        // QFontInfo reports the family actually matched, which differs on a fallback.
        if (QFontInfo(QFont(family)).family() == family) {
            return family;
        }
    }
    return {};
}

ArtworkFonts::ArtworkFonts(QString family) : m_family(std::move(family)) {}

QFont ArtworkFonts::regular(qreal pixelSize) const {
    return make(pixelSize, QFont::Normal);
}

QFont ArtworkFonts::bold(qreal pixelSize) const {
    return make(pixelSize, QFont::Bold);
}

QFont ArtworkFonts::make(qreal pixelSize, QFont::Weight weight) const {
    QFont font(m_family);
    // Sizes are in pixels of the picture, so the 2x pictures get text twice as tall.
    font.setPixelSize(qRound(pixelSize));
    font.setWeight(weight);
    font.setStyleStrategy(QFont::PreferAntialias);
    font.setHintingPreference(QFont::PreferVerticalHinting);
    return font;
}

}  // namespace ravelkit::artwork

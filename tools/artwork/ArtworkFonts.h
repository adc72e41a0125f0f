#pragma once

#include <QFont>
#include <QString>

namespace ravelkit::artwork {

// The one sans-serif family every picture uses: Liberation Sans, or DejaVu Sans
// where Liberation is missing, so that a missing font never falls back silently to
// whatever the machine happens to offer.
class ArtworkFonts final {
public:
    // Empty when neither family is installed.
    static QString findFamily();

    explicit ArtworkFonts(QString family);

    [[nodiscard]] QFont regular(qreal pixelSize) const;
    [[nodiscard]] QFont bold(qreal pixelSize) const;

private:
    [[nodiscard]] QFont make(qreal pixelSize, QFont::Weight weight) const;

    QString m_family;
};

}  // namespace ravelkit::artwork

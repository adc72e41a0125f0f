/*
 * Paints the logo afresh for each hicolor size, creates that size's folder, and saves the PNG,
 * stopping at the first folder or file that fails.
 */
#include "HicolorIconWriter.h"

#include <QImage>
#include <QSaveFile>
#include <QTextStream>

#include "LogoPainter.h"

namespace ravelkit::artwork {

namespace {

bool savePng(const QImage& image, const QString& path) {
    QSaveFile file(path);
    // QSaveFile replaces the path only on commit, and the && chain skips commit after a failed
    // open or save.
    return file.open(QIODevice::WriteOnly) && image.save(&file, "PNG") && file.commit();
}

}  // namespace

bool writeHicolorIcons(const QDir& iconsRoot, const QString& iconName, QStringList& writtenFiles) {
    for (const int side : kHicolorIconSizes) {
        const QString folder = QStringLiteral("hicolor/%1x%1/apps").arg(side);
        const QString fileName = folder + QLatin1Char('/') + iconName + QStringLiteral(".png");
        const QString path = iconsRoot.filePath(fileName);
        if (!iconsRoot.mkpath(folder) || !savePng(paintLogoIcon(side), path)) {
            QTextStream(stderr) << "cannot write " << path << '\n';
            return false;
        }
        // Only completed files are listed; sizes written before a failure stay on disk.
        writtenFiles.append(fileName);
    }
    return true;
}

}  // namespace ravelkit::artwork

#include "PictureWriter.h"

#include <QImage>
#include <QPainter>
#include <QSaveFile>
#include <QTextStream>

#include "JpegEncoder.h"

namespace ravelkit::artwork {

namespace {

constexpr int kJpegQuality = 92;
constexpr int kHighDpiScale = 2;

QImage paintImage(QSize size, int scale, bool opaque, const PictureWriter::PaintFunction& paint) {
    QImage image(size * scale, QImage::Format_ARGB32_Premultiplied);
    // With the ratio set, the painter works in the picture's own coordinates and
    // draws lines, shapes and glyphs at the full resolution of the image.
    image.setDevicePixelRatio(scale);
    image.fill(opaque ? Qt::white : Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing | QPainter::SmoothPixmapTransform);
    paint(painter);
    painter.end();
    return image;
}

bool saveJpeg(const QImage& image, const QString& path) {
    const std::optional<QByteArray> jpeg = encodeJpeg(image, kJpegQuality);
    if (!jpeg) {
        return false;
    }
    QSaveFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(*jpeg) == jpeg->size() && file.commit();
}

}  // namespace

PictureWriter::PictureWriter(const QDir& outputDir) : m_outputDir(outputDir) {}

bool PictureWriter::writeJpeg(const QString& baseName, QSize size, const PaintFunction& paint) {
    return write(baseName, size, Format::Jpeg, paint);
}

bool PictureWriter::writePng(const QString& baseName, QSize size, const PaintFunction& paint) {
    return write(baseName, size, Format::Png, paint);
}

bool PictureWriter::write(const QString& baseName, QSize size, Format format, const PaintFunction& paint) {
    const QString suffix = format == Format::Jpeg ? QStringLiteral(".jpg") : QStringLiteral(".png");
    return writeAtScale(baseName + suffix, size, 1, format, paint) &&
           writeAtScale(baseName + QStringLiteral("@2x") + suffix, size, kHighDpiScale, format, paint);
}

bool PictureWriter::writeAtScale(const QString& fileName, QSize size, int scale, Format format,
                                 const PaintFunction& paint) {
    const bool opaque = format == Format::Jpeg;
    QImage image = paintImage(size, scale, opaque, paint);
    // The ratio is not kept in the file; "@2x" in the name tells a loader such as
    // QIcon which copy suits a high-DPI screen.
    image.setDevicePixelRatio(1);
    const QString path = m_outputDir.filePath(fileName);
    const bool saved = opaque ? saveJpeg(image, path) : image.save(path, "PNG");
    if (!saved) {
        QTextStream(stderr) << "cannot write " << path << '\n';
        return false;
    }
    m_writtenFiles.append(fileName);
    return true;
}

}  // namespace ravelkit::artwork

#pragma once

#include <QDir>
#include <QSize>
#include <QString>
#include <QStringList>
#include <functional>

class QPainter;

namespace ravelkit::artwork {

// Paints one picture twice, at its own size and at twice that size for high-DPI
// screens ("name@2x"), and saves both. The painting function always works in the
// picture's own coordinates; the 2x copy is painted, never enlarged from the 1x one.
class PictureWriter final {
public:
    using PaintFunction = std::function<void(QPainter&)>;

    explicit PictureWriter(const QDir& outputDir);

    // A JPEG on a white ground. Returns false when a file could not be written.
    bool writeJpeg(const QString& baseName, QSize size, const PaintFunction& paint);
    // A PNG on a transparent ground.
    bool writePng(const QString& baseName, QSize size, const PaintFunction& paint);

    // Every file written so far, by name, in the order written.
    [[nodiscard]] const QStringList& writtenFiles() const { return m_writtenFiles; }

private:
    enum class Format { Jpeg, Png };

    bool write(const QString& baseName, QSize size, Format format, const PaintFunction& paint);
    bool writeAtScale(const QString& fileName, QSize size, int scale, Format format, const PaintFunction& paint);

    QDir m_outputDir;
    QStringList m_writtenFiles;
};

}  // namespace ravelkit::artwork

/*
 * Builds a Windows .ico file from PNG-encoded logo images, one per entry in kWindowsIconSizes.
 * writeWindowsIcon paints every size first. iconFile then writes the header, one directory entry
 * per image with its byte offset, and finally the PNG data in the same order. The result is saved
 * through QSaveFile.
 */
#include "WindowsIconWriter.h"

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QSaveFile>
#include <QTextStream>
#include <QtEndian>
#include <vector>

#include "LogoPainter.h"

namespace ravelkit::artwork {

namespace {

// An .ico file: a 6-byte header, a 16-byte entry per image, then the images.
constexpr int kHeaderBytes = 6;
// Each directory entry holds width, height, palette count, reserved byte, planes, bit depth, data
// size and data offset.
constexpr int kEntryBytes = 16;
// Type 1 marks an icon.
constexpr quint16 kIconType = 1;
constexpr quint16 kBitsPerPixel = 32;

QByteArray paintPng(int side) {
    const QImage image = paintLogoIcon(side);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    // If saving fails the array stays empty, and writeWindowsIcon checks for that.
    image.save(&buffer, "PNG");
    return png;
}

// Every multi-byte field of the format is little-endian, whatever the host's byte order.
void appendLittleEndian16(QByteArray& bytes, quint16 value) {
    char raw[2];
    qToLittleEndian(value, raw);
    bytes.append(raw, sizeof raw);
}

void appendLittleEndian32(QByteArray& bytes, quint32 value) {
    char raw[4];
    qToLittleEndian(value, raw);
    bytes.append(raw, sizeof raw);
}

QByteArray iconFile(const std::vector<std::pair<int, QByteArray>>& images) {
    QByteArray bytes;
    appendLittleEndian16(bytes, 0);  // reserved
    appendLittleEndian16(bytes, kIconType);
    appendLittleEndian16(bytes, static_cast<quint16>(images.size()));
    // The first image starts after the header and all entries; for six images that is 6 + 16 × 6 =
    // 102.
    quint32 offset = kHeaderBytes + kEntryBytes * static_cast<quint32>(images.size());
    for (const auto& [side, png] : images) {
        // A width or height of 256 is written as 0.
        bytes.append(static_cast<char>(side % 256));
        // The other sizes here are below 256 and pass through unchanged.
        bytes.append(static_cast<char>(side % 256));
        bytes.append('\0');              // no palette
        bytes.append('\0');              // reserved
        appendLittleEndian16(bytes, 1);  // colour planes
        appendLittleEndian16(bytes, kBitsPerPixel);
        appendLittleEndian32(bytes, static_cast<quint32>(png.size()));
        appendLittleEndian32(bytes, offset);
        // Offsets advance in entry order, which matches the order in which the second loop appends
        // the data.
        offset += static_cast<quint32>(png.size());
    }
    for (const auto& image : images) {
        bytes.append(image.second);
    }
    return bytes;
}

}  // namespace

bool writeWindowsIcon(const QString& path) {
    std::vector<std::pair<int, QByteArray>> images;
    for (const int side : kWindowsIconSizes) {
        images.emplace_back(side, paintPng(side));
        // Checked right after each paint, so no further sizes are drawn once one fails.
        if (images.back().second.isEmpty()) {
            QTextStream(stderr) << "cannot draw the " << side << " pixel icon\n";
            return false;
        }
    }
    const QByteArray bytes = iconFile(images);
    QSaveFile file(path);
    // A short write counts as a failure; commit runs only after the full write.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        QTextStream(stderr) << "cannot write " << path << '\n';
        return false;
    }
    return true;
}

}  // namespace ravelkit::artwork

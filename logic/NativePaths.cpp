/*
 * Converts paths between std::filesystem and Qt without a narrow code page: UTF-16 on Windows,
 * QFile's file-name codec elsewhere.
 */
#include "NativePaths.h"

#include <QByteArray>
#include <QFile>

namespace ravelkit {

QString ToQString(const std::filesystem::path& path) {
#ifdef _WIN32
    return QString::fromStdWString(path.wstring());
#else
    return QFile::decodeName(QByteArray::fromStdString(path.native()));
#endif
}

std::filesystem::path FromQString(const QString& path) {
#ifdef _WIN32
    return {path.toStdWString()};
#else
    return {QFile::encodeName(path).toStdString()};
#endif
}

std::string PathForMessage(const std::filesystem::path& path) {
    // Both platforms pass through QString, whose toStdString yields UTF-8.
    return ToQString(path).toStdString();
}

}  // namespace ravelkit

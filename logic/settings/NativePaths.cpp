/*
 * Gives a path as message text with the platform's own separators.
 */
#include "NativePaths.h"

#include <QDir>

namespace ravelkit {

std::string PathForMessage(const std::filesystem::path& path) {
    return QDir::toNativeSeparators(ToQString(path)).toStdString();
}

}  // namespace ravelkit

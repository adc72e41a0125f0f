/*
 * Makes a uniquely named empty folder under the system temporary path through QTemporaryDir,
 * throwing with Qt's error text when that fails, and keeps its path with native separators.
 */
#include "TemporaryFolder.h"

#include <QDir>
#include <stdexcept>

#include "settings/NativePaths.h"

namespace ravelkit::testing {

TemporaryFolder::TemporaryFolder(const std::string& prefix)
    : m_folder(QDir::tempPath() + QLatin1Char('/') + QString::fromStdString(prefix) + QStringLiteral("-XXXXXX")) {
    if (!m_folder.isValid()) {
        throw std::runtime_error("cannot create a temporary folder for " + prefix + ": " +
                                 m_folder.errorString().toStdString());
    }
    m_path = FromQString(QDir::toNativeSeparators(m_folder.path()));
}

}  // namespace ravelkit::testing

#include "SettingsLocation.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryFile>

#include "NativePaths.h"
#include "SettingsFile.h"

namespace ravelkit {

namespace {

// Made with its parents; the folder itself for its owner only. On Windows the local
// application-data folder is the user's own already, and the new folder inherits that.
void MakeOwnerOnlyFolder(const std::filesystem::path& folder) {
    const QString path = ToQString(folder);
    if (QFileInfo::exists(path)) {
        return;
    }
#ifdef _WIN32
    QDir().mkpath(path);
#else
    const QFileInfo info(path);
    QDir().mkpath(info.absolutePath());
    QDir().mkdir(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
#endif
}

}  // namespace

std::filesystem::path LocateSettingsFolder(const SettingsFolders& folders, bool installed) {
    if (QFileInfo::exists(ToQString(folders.program / SettingsFile::FileName))) {
        return folders.program;
    }
    if (folders.perUser.empty() || (!installed && CanCreateFileIn(folders.program))) {
        return folders.program;
    }
    MakeOwnerOnlyFolder(folders.perUser);
    return folders.perUser;
}

std::filesystem::path PerUserSettingsFolder() {
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation);
    return folder.isEmpty() ? std::filesystem::path() : FromQString(folder);
}

bool CanCreateFileIn(const std::filesystem::path& folder) {
    QTemporaryFile probe(ToQString(folder / "ravelkit-probe-XXXXXX"));
    return probe.open();  // removed again with `probe`
}

}  // namespace ravelkit

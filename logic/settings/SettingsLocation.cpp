#include "SettingsLocation.h"

#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryFile>

#include "FolderAccess.h"
#include "NativePaths.h"
#include "SettingsFile.h"

namespace ravelkit {

std::filesystem::path LocateSettingsFolder(const SettingsFolders& folders, bool installed) {
    if (QFileInfo::exists(ToQString(folders.program / SettingsFile::FileName))) {
        return folders.program;
    }
    if (folders.perUser.empty() ||
        (!installed && CanCreateFileIn(folders.program) && !OthersMayChangeFolder(folders.program))) {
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

/*
 * Chooses the folder for ravelkit.ini. An existing file beside the program wins; then the program
 * folder when there is no per-user folder, or a portable build can write there and others cannot
 * change it; otherwise the per-user folder is made and returned.
 */
#include "SettingsLocation.h"

#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryFile>

#include "FileOwner.h"
#include "FolderAccess.h"
#include "NativePaths.h"
#include "SettingsFile.h"

namespace ravelkit {

namespace {

// Rule 1: a file beside the program, in a folder only the user may change, or the user's own.
bool UsesFileBesideProgram(const std::filesystem::path& program) {
    const std::filesystem::path file = program / SettingsFile::FileName;
    return QFileInfo::exists(ToQString(file)) && (!OthersMayChangeFolder(program) || OwnedByCurrentUser(file));
}

}  // namespace

std::filesystem::path LocateSettingsFolder(const SettingsFolders& folders, bool installed) {
    if (UsesFileBesideProgram(folders.program)) {
        return folders.program;
    }
    // An empty per-user path means the user has none, and installed builds never probe the program
    // folder.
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
    // QTemporaryFile fills XXXXXX with a unique suffix, so no existing file is opened or replaced.
    QTemporaryFile probe(ToQString(folder / "ravelkit-probe-XXXXXX"));
    return probe.open();  // removed again with `probe`
}

}  // namespace ravelkit

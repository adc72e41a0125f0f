#pragma once

#include <QDir>
#include <QString>

namespace ravelkit::artwork {

// The sizes, in pixels, at which the program's icon is drawn for the desktop's icon
// theme: the ones desktops ask for in menus, launchers, docks and software centres.
inline constexpr int kHicolorIconSizes[] = {16, 22, 24, 32, 48, 64, 128, 256};

// The icon's name in the theme: the application id that the desktop entry (Icon=), the
// metainfo and the program (QGuiApplication::setDesktopFileName) use too.
inline constexpr char kDesktopIconName[] = "org.ravelkit.Ravelkit";

// Writes the program's icon into a hicolor icon theme tree under iconsRoot, one PNG
// per size, each drawn afresh at its size (never scaled from another):
// iconsRoot/hicolor/<n>x<n>/apps/<iconName>.png. Returns false when a file could not
// be written; every file it wrote is appended to writtenFiles, relative to iconsRoot.
bool writeHicolorIcons(const QDir& iconsRoot, const QString& iconName, QStringList& writtenFiles);

}  // namespace ravelkit::artwork

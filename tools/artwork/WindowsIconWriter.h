#pragma once

#include <QString>

namespace ravelkit::artwork {

// The sizes, in pixels, that Windows picks from a program's icon: title bars and small
// lists (16, 24), the desktop and Explorer's views (32, 48, 64, 256).
inline constexpr int kWindowsIconSizes[] = {16, 24, 32, 48, 64, 256};

// Writes the program's icon as a Windows icon file (.ico) at path, one image per size,
// each drawn afresh at its size and stored as PNG (as Windows reads them since Vista).
// The resource script of the Windows build puts it into ravelkit.exe. Returns false
// when the file could not be written.
bool writeWindowsIcon(const QString& path);

}  // namespace ravelkit::artwork

#pragma once

#include <QIcon>
#include <QPixmap>
#include <QString>

namespace ravelkit::Pictures {

// A picture of the window from the resources (":/pictures/<name>.jpg"), in its double
// size on a high-density screen. A null pixmap when there is no such picture.
QPixmap Load(const QString& name);

// The window's 16 x 16 icon and the program's own 32 x 32 icon.
QIcon WindowIcon();
QIcon ProgramIcon();

}  // namespace ravelkit::Pictures

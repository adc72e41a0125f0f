// Windows (and any other window system): Qt tells the window system everything about a
// modal box.
#include "DialogRole.h"

namespace ravelkit::DialogRole {

void MarkModal(QWidget& /*box*/) {}

}  // namespace ravelkit::DialogRole

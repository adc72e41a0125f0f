// Windows (and any other window system): Qt tells the window system everything about a
// modal box.
#include "BoxPlacement.h"

namespace ravelkit::BoxPlacement {

void MarkModal(QWidget& /*box*/) {}

}  // namespace ravelkit::BoxPlacement

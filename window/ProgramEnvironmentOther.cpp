// Windows and other systems: no GTK in the program, and nothing to change.
#include "ProgramEnvironment.h"

namespace ravelkit::ProgramEnvironment {

void ChangeOwnEnvironment() {}

}  // namespace ravelkit::ProgramEnvironment

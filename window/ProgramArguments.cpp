/*
 * Keeps only the program's name from the command line, with a fallback name when argv gives none.
 */
#include "ProgramArguments.h"

namespace ravelkit {

// m_values points into m_programName, so the name must be declared, and so initialised, first.
ProgramArguments::ProgramArguments(int argc, const char* const* argv)
    : m_programName(argc > 0 && argv[0] != nullptr ? argv[0] : "ravelkit"), m_values{m_programName.data(), nullptr} {}

}  // namespace ravelkit

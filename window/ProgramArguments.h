#pragma once

#include <array>
#include <string>

namespace ravelkit {

// The argument list the application object is given: the program's name alone. The
// program has no command line, and Qt's own options typed after its name (-reverse,
// -stylesheet, -qwindowtitle, -platform ...) would otherwise mirror, restyle, retitle or
// move the window; they never reach Qt.
class ProgramArguments final {
public:
    // From the command line the program was started with; only the name is kept.
    ProgramArguments(int argc, const char* const* argv);
    ProgramArguments(const ProgramArguments&) = delete;
    ProgramArguments& operator=(const ProgramArguments&) = delete;

    // For QApplication, which keeps both for as long as it lives: this object must live
    // as long.
    int& Count() { return m_count; }
    char** Values() { return m_values.data(); }

private:
    std::string m_programName;
    int m_count = 1;
    std::array<char*, 2> m_values{};  // the name, then the terminating null
};

}  // namespace ravelkit

#pragma once

#include <cstdio>
#include <cstdlib>

namespace ravelkit {

// Stops the run with a message when a property of the code under test does not hold.
// The fuzzer takes the abort for a crash and keeps the input that caused it.
inline void Require(bool holds, const char* what) {
    if (!holds) {
        std::fprintf(stderr, "property broken: %s\n", what);
        std::abort();
    }
}

}  // namespace ravelkit

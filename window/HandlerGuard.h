#pragma once

#include <exception>
#include <utility>

#include "MessageBox.h"

namespace ravelkit {

// Runs one event handler of ours. An error leaving it is shown in the error box and the
// event loop goes on; no exception ever unwinds through Qt's own frames, which are
// built without exception support.
template <typename Handler>
void RunGuarded(Handler&& handler) noexcept {
    try {
        std::forward<Handler>(handler)();
    } catch (const std::exception& error) {
        MessageBox::ShowError(error.what());
    } catch (...) {
        MessageBox::ShowError("Unknown error");
    }
}

}  // namespace ravelkit

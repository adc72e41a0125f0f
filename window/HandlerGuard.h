#pragma once

#include <exception>
#include <utility>

#include "MessageBox.h"

class QWidget;

namespace ravelkit {

// The one net for errors that leave an event handler of ours: every handler of the
// window (clicks, FormShow, FormClose) runs inside it. An error is shown in the error
// box, which belongs to `owner` (the wizard's window), and the event loop goes on.
// Nothing is caught further out: no exception may unwind through Qt's own frames, which
// are built without exception support.
template <typename Handler>
void RunGuarded(QWidget* owner, Handler&& handler) noexcept {
    try {
        std::forward<Handler>(handler)();
    } catch (const std::exception& error) {  // SettingsFileError among them
        MessageBox::ShowError(owner, error.what());
    } catch (...) {
        MessageBox::ShowError(owner, "Unknown error");
    }
}

}  // namespace ravelkit

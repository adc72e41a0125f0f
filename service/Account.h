#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace ravelkit::standin {

// A content window: what the account's pages pull in through one script tag, and the
// password that an update must carry.
struct ContentWindow {
    std::string name;
    std::string password;
    std::string content;
    friend bool operator==(const ContentWindow&, const ContentWindow&) = default;
};

// One account of the service, with its content windows.
struct Account {
    std::string name;
    std::string password;
    std::string email;
    std::string type;
    std::vector<ContentWindow> windows;
    friend bool operator==(const Account&, const Account&) = default;

    const ContentWindow* FindWindow(std::string_view windowName) const {
        for (const ContentWindow& window : windows) {
            if (window.name == windowName) {
                return &window;
            }
        }
        return nullptr;
    }
};

}  // namespace ravelkit::standin

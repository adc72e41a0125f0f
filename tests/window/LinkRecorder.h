#pragma once

#include <string>
#include <vector>

#include "LinkOpener.h"

namespace ravelkit::testing {

// Keeps the links the window hands to the desktop instead of opening them, for as long
// as it lives; a desktop that can open none of them when `opens` is false, and says so at
// once.
class LinkRecorder final {
public:
    explicit LinkRecorder(bool opens = true)
        : m_previous(
              LinkOpener::Replace([this, opens](const std::string& link, const std::function<void()>& notOpened) {
                  m_links.push_back(link);
                  if (!opens) {
                      notOpened();
                  }
              })) {}
    ~LinkRecorder() { LinkOpener::Replace(m_previous); }
    LinkRecorder(const LinkRecorder&) = delete;
    LinkRecorder& operator=(const LinkRecorder&) = delete;

    const std::vector<std::string>& links() const { return m_links; }

private:
    std::vector<std::string> m_links;
    LinkOpener::Opener m_previous;
};

}  // namespace ravelkit::testing

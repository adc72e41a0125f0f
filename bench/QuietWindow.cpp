/*
 * Stores the fixed create-account entries that the window's getters return; the last message
 * starts out empty.
 */
#include "QuietWindow.h"

#include <utility>

namespace ravelkit::bench {

QuietWindow::QuietWindow(std::string accountName, std::string password, std::string email, int typeSelection)
    : m_accountName(std::move(accountName)),
      m_password(std::move(password)),
      m_email(std::move(email)),
      m_typeSelection(typeSelection) {}

}  // namespace ravelkit::bench

/*
 * Fills the recording window with the entries of a valid new account, which each sign-up through
 * the creator then reads.
 */
#include "NewAccountSignup.h"

namespace ravelkit::bench {

NewAccountSignup::NewAccountSignup(HttpTransport& http) : m_creator(m_window, http, m_account) {
    m_window.accountName = "Abc_9";
    m_window.password = "secret42";
    m_window.email = "user@example.org";
    m_window.typeSelection = 2;
}

}  // namespace ravelkit::bench

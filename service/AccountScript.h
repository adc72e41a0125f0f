#pragma once

namespace httplib {
struct Request;
struct Response;
}  // namespace httplib

namespace ravelkit::standin {

class AccountStore;
class PendingSignups;
struct SiteContext;

// The service's account script /bin/adminaccounts.exe, picked by its cmd parameter:
// new_account and signup_close sign an account up in two steps (the wizard's
// protocol: a page holding "<!--message-->" asks to go on, its absence ends the
// sign-up), login shows the account's administration page.
class AccountScript final {
public:
    static constexpr const char* Path = "/bin/adminaccounts.exe";
    static constexpr const char* MessageMarker = "<!--message-->";

    AccountScript(AccountStore& store, PendingSignups& pending, const SiteContext& site);

    void Handle(const httplib::Request& request, httplib::Response& response);

private:
    void NewAccount(const httplib::Request& request, httplib::Response& response);
    void SignupClose(const httplib::Request& request, httplib::Response& response);
    void Login(const httplib::Request& request, httplib::Response& response);

    AccountStore& m_store;
    PendingSignups& m_pending;
    const SiteContext& m_site;
};

}  // namespace ravelkit::standin

#pragma once

#include <cstddef>

namespace httplib {
struct Request;
struct Response;
}  // namespace httplib

namespace ravelkit::standin {

class AccountStore;
struct SiteContext;

// Mail cannot reach a local stand-in, so this form does what an update mail does:
// it replaces a window's content when it is given that window's password.
// GET shows the form; POST (form-encoded: account, window, password, content)
// publishes.
class PublishForm final {
public:
    static constexpr const char* Path = "/standin/publish";
    static constexpr std::size_t MaxContentBytes = 8000;

    PublishForm(AccountStore& store, const SiteContext& site);

    void ShowForm(const httplib::Request& request, httplib::Response& response) const;
    void Publish(const httplib::Request& request, httplib::Response& response) const;

private:
    AccountStore& m_store;
    const SiteContext& m_site;
};

}  // namespace ravelkit::standin

#pragma once

namespace httplib {
struct Request;
struct Response;
}  // namespace httplib

namespace ravelkit::standin {

class AccountStore;
struct SiteContext;

// The service's public pages: the home page ("/" and "/index.html"), the terms of
// use, the demonstration's sample page "/<demo window>.html", and the content-window
// scripts that customers' pages pull in.
class SitePages final {
public:
    SitePages(const AccountStore& store, const SiteContext& site);

    // Answers a GET for one of these pages; false when the path is none of them.
    bool Handle(const httplib::Request& request, httplib::Response& response) const;

    // The answer for a path the site does not have.
    static void NotFound(httplib::Response& response);

private:
    void HomePage(httplib::Response& response) const;
    void TermsPage(httplib::Response& response) const;
    void SamplePage(httplib::Response& response) const;
    bool WindowScript(const httplib::Request& request, httplib::Response& response) const;

    const AccountStore& m_store;
    const SiteContext& m_site;
};

}  // namespace ravelkit::standin

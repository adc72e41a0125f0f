#pragma once

#include <string>
#include <vector>

namespace ravelkit::standin::testing {

// The query of an account-script request as a list, so that tests can take a valid
// request and change one thing.
struct QueryParam {
    std::string key;
    std::string value;
};
using Query = std::vector<QueryParam>;

// The wizard's first request for the type at `typeIndex` of the account-type list.
Query NewAccountQuery(const std::string& name, const std::string& password, const std::string& email,
                      int typeIndex = 0);
// The wizard's second request.
Query SignupCloseQuery(const std::string& name, const std::string& ui, const std::string& password);
Query LoginQuery(const std::string& name, const std::string& password);

// The query with `key` set to `value` (appended when missing).
Query With(Query query, const std::string& key, const std::string& value);
Query Without(Query query, const std::string& key);
Query WithExtra(Query query, const std::string& key, const std::string& value);

// The account script's path, "?" and the query, each key and value percent-encoded as
// the wizard encodes the values it sends.
std::string AccountScriptTarget(const Query& query);

}  // namespace ravelkit::standin::testing

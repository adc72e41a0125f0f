#include "FakeHttpTransport.h"

#include <utility>

namespace ravelkit::testing {

FetchResult FakeHttpTransport::FetchPage(const std::string& url, const std::string& userAgent) {
    requests.push_back({url, userAgent});
    calls.push_back("request " + url);
    if (onFetch) {
        onFetch();
    }
    // onFetch has already run even when the script is empty.
    if (answers.empty()) {
        return FetchFailure::Unreachable;
    }
    FetchResult answer = std::move(answers.front());
    answers.pop_front();
    return answer;
}

}  // namespace ravelkit::testing

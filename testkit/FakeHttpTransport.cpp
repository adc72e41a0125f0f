#include "FakeHttpTransport.h"

#include <utility>

namespace ravelkit::testing {

std::optional<std::string> FakeHttpTransport::FetchPage(const std::string& url, const std::string& userAgent) {
    requests.push_back({url, userAgent});
    if (onFetch) {
        onFetch();
    }
    if (answers.empty()) {
        return std::nullopt;
    }
    std::optional<std::string> answer = std::move(answers.front());
    answers.pop_front();
    return answer;
}

}  // namespace ravelkit::testing

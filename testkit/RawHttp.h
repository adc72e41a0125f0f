#pragma once

#include <string>
#include <string_view>

namespace ravelkit::testing {

enum class RawEnding {
    // Keep the connection open and read one whole answer (headers and, by its
    // Content-Length, the body), as a client that waits for the reply does.
    ReadOneAnswer,
    // Close the sending side at once: the request ends where the bytes end.
    CloseSending,
};

// Sends `bytes` as they are to 127.0.0.1:port and returns what the server answers,
// waiting at most a few seconds. Lets tests send what an ordinary client would refuse
// to, and see the exact answer.
std::string SendRaw(int port, std::string_view bytes, RawEnding ending = RawEnding::ReadOneAnswer);

// The status code on the first line of a raw answer; 0 when there is none.
int StatusOf(std::string_view rawAnswer);

}  // namespace ravelkit::testing

#pragma once

#include "AccountCreator.h"
#include "RecordingWindow.h"
#include "TemporaryFolder.h"
#include "net/HttpTransport.h"
#include "settings/AccountStore.h"

namespace ravelkit::bench {

// The wizard's sign-up of a new account as the benchmarks run it: the entries of a valid
// new account in the tests' recording window, the settings file in a temporary folder,
// the requests through the given transport.
class NewAccountSignup final {
public:
    explicit NewAccountSignup(HttpTransport& http);
    NewAccountSignup(const NewAccountSignup&) = delete;
    NewAccountSignup& operator=(const NewAccountSignup&) = delete;

    AccountCreator& Creator() { return m_creator; }
    const testing::RecordingWindow& Window() const { return m_window; }

private:
    testing::RecordingWindow m_window;
    testing::TemporaryFolder m_folder{"signup-benchmark"};
    AccountStore m_account{m_folder.Path()};
    AccountCreator m_creator;
};

}  // namespace ravelkit::bench

#include "AccountCreator.h"

#include <QString>
#include <algorithm>
#include <optional>
#include <string_view>
#include <utility>

#include "Endpoints.h"
#include "ExtractBetween.h"
#include "FetchFailureMessage.h"
#include "Messages.h"
#include "net/Conversation.h"
#include "net/PercentEncode.h"

namespace ravelkit {

namespace {

constexpr const char* UserAgent = "Ravelkit";
constexpr std::string_view MessageMarker = "<!--message-->";
constexpr std::string_view UiFieldStart = R"(name="ui" value=")";
constexpr std::string_view UiFieldEnd = R"(">)";

bool IsDigit(char32_t c) {
    return c >= '0' && c <= '9';
}

bool IsPlainCharacter(char32_t c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || IsDigit(c) || c == '_';
}

bool IsPlain(const std::u32string& text) {
    return std::ranges::all_of(text, IsPlainCharacter);
}

// C0 controls (a pasted line break or tab among them), DEL and the C1 controls.
bool IsControlCharacter(char32_t c) {
    return c < 0x20 || (c >= 0x7F && c <= 0x9F);
}

// The window hands its entries over as UTF-8; the rules count and look at characters
// (code points), so that "äbc" has three. A byte that is not UTF-8 counts as one
// character of its own.
std::u32string Characters(const std::string& utf8) {
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size())).toStdU32String();
}

// The validation, both requests and the messages of a sign-up that failed; the entries
// that went out once the service has accepted the account.
std::optional<AccountEntries> SignUp(WizardWindow& window, HttpTransport& http) {
    const AccountEntries entries{window.AccountNameEntry(), window.PasswordEntry(), window.EmailEntry(),
                                 window.AccountTypeSelection()};
    const std::string& name = entries.name;
    const std::string& password = entries.password;
    const std::string& email = entries.email;
    const int typePosition = entries.typePosition;

    if (const std::optional<BrokenRule> broken = ValidateAccountEntries(name, password, email, typePosition)) {
        window.ShowMessage(broken->message);
        // After the box, not before: the box gives the focus back to where it found it.
        window.FocusAccountEntry(broken->entry);
        return std::nullopt;
    }

    // Both requests over one connection where the service keeps it open: one TCP (and TLS)
    // handshake for the sign-up instead of two.
    const Conversation conversation(http);
    const auto opened = http.FetchPage(
        NewAccountRequest(Endpoints::ServiceWebHost, name, password, email, AccountTypeAt(typePosition)), UserAgent);
    if (!opened) {
        window.ShowMessage(FetchFailureMessage(opened.Error()));
        return std::nullopt;
    }
    if (!HasMessageMarker(*opened)) {
        window.ShowMessage(Messages::AccountExists);
        return std::nullopt;
    }

    const std::string ui = UiTokenIn(*opened);
    const auto closed = http.FetchPage(SignupCloseRequest(Endpoints::ServiceWebHost, name, ui, password), UserAgent);
    // A second request that failed outright has not closed the sign-up: nothing to record.
    // Whatever its failure, the service's support can tell what became of the account.
    if (!closed || HasMessageMarker(*closed)) {
        window.ShowMessage(std::string(Messages::CouldNotCreate) + Endpoints::SupportMailbox);
        return std::nullopt;
    }
    return entries;
}

}  // namespace

AccountCreator::AccountCreator(WizardWindow& window, HttpTransport& http, AccountStore& account)
    : m_window(window), m_http(http), m_account(account) {}

// From the service's yes on, the account exists there and its password nowhere but in
// memory: it is recorded as it was checked and sent (an input method or assistive
// technology may have changed a field while the requests ran) and written before the user
// is told, so that no crash, power cut, logout or killed process while the success box is
// open can lose it. A failing write follows the success box in the error box; the account
// stays recorded, and the saves on exit and on close try again.
bool AccountCreator::CreateAccount() {
    const std::optional<AccountEntries> sent = SignUp(m_window, m_http);
    if (!sent) {
        return false;
    }
    m_account.Record(*sent);
    const std::optional<std::string> saveError = m_account.Save();
    m_window.ShowMessage(Messages::AccountCreated);
    if (saveError) {
        m_window.ShowError(*saveError);
    }
    return true;
}

std::optional<BrokenRule> ValidateAccountEntries(const std::string& name, const std::string& password,
                                                 const std::string& email, int typePosition) {
    const std::u32string nameCharacters = Characters(name);
    const std::u32string passwordCharacters = Characters(password);
    const std::u32string emailCharacters = Characters(email);
    if (nameCharacters.size() < 4) {
        return BrokenRule{Messages::NameTooShort, AccountEntry::Name};
    }
    if (IsDigit(nameCharacters.front())) {
        return BrokenRule{Messages::NameStartsWithFigure, AccountEntry::Name};
    }
    if (passwordCharacters.size() < 4) {
        return BrokenRule{Messages::PasswordTooShort, AccountEntry::Password};
    }
    // A control character makes no address, and a line break would split the settings file.
    if (emailCharacters.find(U'@') == std::u32string::npos || emailCharacters.size() < 6 ||
        std::ranges::any_of(emailCharacters, IsControlCharacter)) {
        return BrokenRule{Messages::InvalidEmail, AccountEntry::Email};
    }
    if (typePosition == -1) {
        return BrokenRule{Messages::NoAccountType, AccountEntry::Type};
    }
    // One message for both; the entry to correct is the first that holds such a character.
    if (!IsPlain(nameCharacters)) {
        return BrokenRule{Messages::IllegalCharacters, AccountEntry::Name};
    }
    if (!IsPlain(passwordCharacters)) {
        return BrokenRule{Messages::IllegalCharacters, AccountEntry::Password};
    }
    return std::nullopt;
}

// The name and the password go out as they stand: validation has kept them to
// a-z, A-Z, 0-9 and '_'.
std::string NewAccountRequest(const std::string& webHost, const std::string& name, const std::string& password,
                              const std::string& email, const AccountType& type) {
    std::string url = webHost + Endpoints::AccountScriptPath + "?";
    url += "cmd=new_account&account_creator=ravelkit&";
    url += "ui=none&account_paid=false&account_confirmation_enabled=false&termsofuse=on&";
    url += "account_multiuser_enabled=false&";
    const std::pair<const char*, std::string> pairs[] = {
        {"account_ftp_enabled=", type.account_ftp_enabled},
        {"account_max_msg_size=", type.account_max_msg_size},
        {"account_max_nr_of_windows=", type.account_max_nr_of_windows},
        {"account_type=", type.account_type},
        {"account_name=", name},
        {"account_password=", password},
        {"confirm_account_password=", password},
    };
    for (const auto& [key, value] : pairs) {
        url += key + value + "&";
    }
    url += "account_email_address=" + PercentEncode(email);
    return url;
}

std::string SignupCloseRequest(const std::string& webHost, const std::string& name, const std::string& ui,
                               const std::string& password) {
    std::string url = webHost + Endpoints::AccountScriptPath + "?cmd=signup_close&";
    url += "account_name=" + name + "&ui=" + PercentEncode(ui) + "&";
    // The backslash stays here; the transport sends it as a forward slash, as the service expects.
    url += "window_copy_method=FTP&window_filecopy_location=c:\\etc&window_output_extension=.js&";
    url += "window_active_state=active&window_confirmation_state=inactive&window_ftp_state=inactive&";
    url += "window_html_location=&window_name=window1&window_password=" + password;
    return url;
}

bool HasMessageMarker(std::string_view page) {
    return page.find(MessageMarker) != std::string_view::npos;
}

std::string UiTokenIn(std::string_view page) {
    return ExtractBetween(page, UiFieldStart, UiFieldEnd, false);
}

}  // namespace ravelkit

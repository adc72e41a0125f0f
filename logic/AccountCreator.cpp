#include "AccountCreator.h"

#include <QString>
#include <algorithm>
#include <optional>
#include <string_view>
#include <utility>

#include "Endpoints.h"
#include "ExtractBetween.h"
#include "Messages.h"
#include "net/PercentEncode.h"
#include "settings/SettingsFileError.h"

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

// The four entries as they were read once, checked and sent.
struct Entries {
    std::string name;
    std::string password;
    std::string email;
    int typePosition = -1;
};

// The validation, both requests and the messages of a sign-up that failed; the entries
// that went out once the service has accepted the account.
std::optional<Entries> SignUp(WizardWindow& window, HttpTransport& http) {
    const Entries entries{window.AccountNameEntry(), window.PasswordEntry(), window.EmailEntry(),
                          window.AccountTypeSelection()};
    const std::string& name = entries.name;
    const std::string& password = entries.password;
    const std::string& email = entries.email;
    const int typePosition = entries.typePosition;

    const std::string invalid = ValidateAccountEntries(name, password, email, typePosition);
    if (!invalid.empty()) {
        window.ShowMessage(invalid);
        return std::nullopt;
    }

    const auto opened = http.FetchPage(
        NewAccountRequest(Endpoints::ServiceWebHost, name, password, email, AccountTypeAt(typePosition)), UserAgent);
    if (!opened) {
        window.ShowMessage(Messages::ServiceUnreachable);
        return std::nullopt;
    }
    if (!HasMessageMarker(*opened)) {
        window.ShowMessage(Messages::AccountExists);
        return std::nullopt;
    }

    const std::string ui = UiTokenIn(*opened);
    const auto closed = http.FetchPage(SignupCloseRequest(Endpoints::ServiceWebHost, name, ui, password), UserAgent);
    // A second request that failed outright has not closed the sign-up: nothing to record.
    if (!closed || HasMessageMarker(*closed)) {
        window.ShowMessage(std::string(Messages::CouldNotCreate) + Endpoints::SupportMailbox);
        return std::nullopt;
    }
    return entries;
}

}  // namespace

AccountCreator::AccountCreator(WizardWindow& window, HttpTransport& http, WizardSettings& settings, SettingsFile& file)
    : m_window(window), m_http(http), m_settings(settings), m_file(file) {}

bool AccountCreator::CreateAccount() {
    const std::optional<Entries> sent = SignUp(m_window, m_http);
    const bool created = sent.has_value();
    if (created) {
        RecordAccount(sent->name, sent->password, sent->typePosition, sent->email);
        const std::optional<std::string> saveError = SaveAccount();
        m_window.ShowMessage(Messages::AccountCreated);
        if (saveError) {
            m_window.ShowError(*saveError);
        }
    }
    return created;
}

// The entries as they were checked and sent, not as the fields hold them now: an input
// method or assistive technology may have changed a field while the requests ran.
void AccountCreator::RecordAccount(const std::string& name, const std::string& password, int typePosition,
                                   const std::string& email) {
    m_settings.AccountName = name;
    m_settings.Password = password;
    m_settings.AccountCreated = "1";
    m_settings.AccountTypeIndex = typePosition;
    m_settings.EmailAddress = email;
    m_file.AccountRecorded();
}

// From here on the account exists on the service, and its password nowhere but in
// memory: it is written before the user is told, so that no crash, power cut, logout or
// killed process while the success box is open can lose it. A failing write is kept for
// the error box, which follows the success box; the account stays recorded in memory, and
// the saves on exit and on close try again.
std::optional<std::string> AccountCreator::SaveAccount() {
    try {
        m_file.Save(m_settings);
    } catch (const SettingsFileError& error) {
        return std::string(error.what());
    }
    return std::nullopt;
}

std::string ValidateAccountEntries(const std::string& name, const std::string& password, const std::string& email,
                                   int typePosition) {
    const std::u32string nameCharacters = Characters(name);
    const std::u32string passwordCharacters = Characters(password);
    const std::u32string emailCharacters = Characters(email);
    if (nameCharacters.size() < 4) {
        return Messages::NameTooShort;
    }
    if (IsDigit(nameCharacters.front())) {
        return Messages::NameStartsWithFigure;
    }
    if (passwordCharacters.size() < 4) {
        return Messages::PasswordTooShort;
    }
    // A control character makes no address, and a line break would split the settings file.
    if (emailCharacters.find(U'@') == std::u32string::npos || emailCharacters.size() < 6 ||
        std::ranges::any_of(emailCharacters, IsControlCharacter)) {
        return Messages::InvalidEmail;
    }
    if (typePosition == -1) {
        return Messages::NoAccountType;
    }
    if (!IsPlain(nameCharacters) || !IsPlain(passwordCharacters)) {
        return Messages::IllegalCharacters;
    }
    return {};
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

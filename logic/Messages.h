#pragma once

// The texts the wizard shows the user, exactly as the product has always worded them.
namespace ravelkit::Messages {

inline constexpr const char* NameTooShort = "The account name has to be longer than 3 characters.";
inline constexpr const char* NameStartsWithFigure = "The account name cannot start with a figure (0-9).";
inline constexpr const char* PasswordTooShort = "The password has to be longer than 3 characters.";
inline constexpr const char* InvalidEmail = "Please fill in a valid e-mail address.";
inline constexpr const char* NoAccountType = "Please choose an account type.";
inline constexpr const char* IllegalCharacters =
    "There are illegal characters in your account name or password. The account name and password should be "
    "composed of the characters a-z, A-Z, 0-9 and _";
inline constexpr const char* AccountExists =
    "The account you chose already exists. The account was not created. Please choose a different account name "
    "and try again.";
inline constexpr const char* ServiceUnreachable =
    "Could not connect to the Skeinpost service. Please check your internet connection and try again.";
// The other failures of the first request, each said as what happened (FetchFailureMessage).
inline constexpr const char* ServiceTimedOut =
    "The Skeinpost service did not answer in time. Please try again in a few minutes.";
// Around the proxy's "host:port", with a blank before it.
inline constexpr const char* ProxyRefusedBefore = "The proxy server";
inline constexpr const char* ProxyRefusedAfter =
    " refused the connection to the Skeinpost service. Please check your proxy settings and try again.";
inline constexpr const char* CertificateRefused =
    "Could not connect securely to the Skeinpost service: its certificate was refused. If you are on the "
    "network of a hotel or a cafe, sign in to it in your web browser first, then try again.";
// Followed by the support mailbox.
inline constexpr const char* CouldNotCreate = "Couldn't create skeinpost. Contact Skeinpost Support at ";
inline constexpr const char* AccountCreated = "The account was created sucessfully!";
// Followed by the address (web page or mailto: link) that the desktop could not open.
inline constexpr const char* LinkNotOpened =
    "No program on this computer could open this address. Please open it by hand:\n\n";

}  // namespace ravelkit::Messages

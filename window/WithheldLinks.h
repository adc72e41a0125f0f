#pragma once

class QUrl;

// Qt names the address it was given in some of its messages ("ShellExecute '<address>'
// failed" on Windows; "Unable to detect a web browser to launch '<address>'" where Qt's
// desktop services start the browser). The log-in link and the update mail hold the
// account's password, and a desktop session keeps standard error (in its journal, in
// ~/.xsession-errors). So no message that names a link handed to the desktop goes out with
// its text, whichever thread writes it and whenever: a message need not come while the
// link is handed over (newer Qt hands a link over on Wayland once openUrl has returned).
// The box that reports an address that could not be opened is the user's notice.
namespace ravelkit::WithheldLinks {

// Puts the withholding in front of the message handler there was (Qt's own by default).
// Called once, before the application object and any thread exist, so that no message
// can meet the handler half installed.
void Install();

// From now on, a message that names `link`'s address (its scheme, host and path: the
// query, which holds the secrets, may follow in any form) is written without its text.
void Add(const QUrl& link);

}  // namespace ravelkit::WithheldLinks

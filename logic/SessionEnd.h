#pragma once

namespace ravelkit {

// What the desktop's session manager lets the program do as the session ends (a logout,
// a shutdown): the window implements it on Qt's session manager; the logic tests record it.
class SessionEnd {
public:
    virtual ~SessionEnd() = default;

    // Whether the program may show a box now. Asking may wait for the session manager to
    // give the program its turn; without a yes the session ends whatever the program does.
    virtual bool AllowsInteraction() = 0;
    // The program has shown what it had to show: the session may end.
    virtual void Release() = 0;
    // The session does not end. Only after the user has been told why.
    virtual void Cancel() = 0;
};

}  // namespace ravelkit

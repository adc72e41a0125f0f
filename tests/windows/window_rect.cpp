// Prints the outer rectangle of the top-level window titled "Ravelkit", as Windows
// keeps it (GetWindowRect: frame and caption included), as "LEFT TOP WIDTH HEIGHT".
// The end-to-end run under Wine asks it where the wizard's window lies, since the X
// server sees only the client area of a window whose frame Wine keeps to itself.
#include <windows.h>

#include <cstdio>

int main() {
    const HWND window = FindWindowW(nullptr, L"Ravelkit");
    RECT outer{};
    if (window == nullptr || !GetWindowRect(window, &outer)) {
        std::fputs("no window titled Ravelkit\n", stderr);
        return 1;
    }
    std::printf("%ld %ld %ld %ld\n", outer.left, outer.top, outer.right - outer.left, outer.bottom - outer.top);
    return 0;
}

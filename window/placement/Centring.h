#pragma once

namespace ravelkit {

struct WindowPlacement {
    int left = 0;
    int top = 0;
    friend bool operator==(const WindowPlacement&, const WindowPlacement&) = default;
};

// Half of `difference`, a half rounded to the even neighbour (317 -> 158, 319 -> 160,
// -1 -> 0), in integers so that no floating-point rounding mode plays a part.
constexpr int HalfToEven(int difference) {
    const int floorHalf = difference >= 0 ? difference / 2 : -((-difference + 1) / 2);
    const bool isHalf = difference % 2 != 0;
    const bool floorIsOdd = floorHalf % 2 != 0;
    return isHalf && floorIsOdd ? floorHalf + 1 : floorHalf;
}

// Where a window of the given outer size lies when centred on a screen of the given size.
constexpr WindowPlacement CentreOnScreen(int screenWidth, int screenHeight, int windowWidth, int windowHeight) {
    return {HalfToEven(screenWidth - windowWidth), HalfToEven(screenHeight - windowHeight)};
}

}  // namespace ravelkit

#pragma once

// The engine key codes and mouse buttons the game reads.
namespace Keys {
enum : int {
    Enter = 9,
    Escape = 22,
    Left = 32,
    Up = 33,
    Right = 34,
    Down = 35,
    Zero = 43,
    A = 53,
    D = 56,
    J = 62,
    K = 63,
    L = 64,
    N = 66,
    S = 71,
    W = 75,
    Numpad0 = 83,
    Numpad1 = 84,
    Numpad2 = 85,
    Numpad3 = 86,
    Numpad4 = 87,
    F8 = 106,
    F9 = 107,
    F11 = 109,
    Plus = 156,
    Minus = 158,
};
} // namespace Keys

namespace Buttons {
enum : int { Left = 0, Middle = 1, Right = 2 };
} // namespace Buttons

#pragma once
// Key codes: one set for the game, the SDL backend and scripted input. Letters and digits are
// their upper-case character codes ('A' is 65, '0' is 48); the rest follow the usual virtual-key
// numbering (Backspace 8, Enter 13, Escape 27, Space 32, arrows 37..40, F1..F12 112..123).
namespace engine::input::key {

inline constexpr int None = 0;  // keyDown(None): no key is held
inline constexpr int Any = 1;   // keyDown(Any): some key is held
inline constexpr int Backspace = 8;
inline constexpr int Tab = 9;
inline constexpr int Enter = 13;
inline constexpr int Shift = 16;
inline constexpr int Control = 17;
inline constexpr int Alt = 18;
inline constexpr int Pause = 19;
inline constexpr int Escape = 27;
inline constexpr int Space = 32;
inline constexpr int PageUp = 33;
inline constexpr int PageDown = 34;
inline constexpr int End = 35;
inline constexpr int Home = 36;
inline constexpr int Left = 37;
inline constexpr int Up = 38;
inline constexpr int Right = 39;
inline constexpr int Down = 40;
inline constexpr int Insert = 45;
inline constexpr int Delete = 46;

constexpr int digit(int n) { return 48 + n; }   // '0'..'9'
constexpr int letter(char c) { return c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c; }
inline constexpr int A = 'A', B = 'B', C = 'C', D = 'D', E = 'E', F = 'F', G = 'G', H = 'H', I = 'I', J = 'J',
                     K = 'K', L = 'L', M = 'M', N = 'N', O = 'O', P = 'P', Q = 'Q', R = 'R', S = 'S', T = 'T',
                     U = 'U', V = 'V', W = 'W', X = 'X', Y = 'Y', Z = 'Z';

constexpr int numpad(int n) { return 96 + n; }  // keypad 0..9
constexpr int f(int n) { return 111 + n; }      // F1..F12 (f(1) == 112)
inline constexpr int F1 = 112, F2 = 113, F3 = 114, F4 = 115, F5 = 116, F6 = 117, F7 = 118, F8 = 119, F9 = 120,
                     F10 = 121, F11 = 122, F12 = 123;

// The sides of the modifiers; each also holds its plain code (Shift, Control, Alt).
inline constexpr int LeftShift = 160, RightShift = 161, LeftControl = 162, RightControl = 163, LeftAlt = 164,
                     RightAlt = 165;

}  // namespace engine::input::key

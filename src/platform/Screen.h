#pragma once

// The mouse pointer of the whole screen.
namespace MousePointer {
inline constexpr int vbDefault = 0;
inline constexpr int vbHourglass = 11;
} // namespace MousePointer

namespace Screen {
void setMousePointer(int pointer);
int mousePointer();
} // namespace Screen

// Ends the program at once, without running any window's unload handler.
namespace Program {
[[noreturn]] void End();
// Tests replace the end with a handler of their own; it must not return (it throws, for instance).
void setEndHandler(void (*handler)());
} // namespace Program

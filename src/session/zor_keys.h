// Key codes the typing session understands. They are the X11 key symbols, so
// the fcitx module passes its FcitxKeySym values unchanged; the session
// itself never sees fcitx.
#pragma once

#include <cstdint>

using ZorKeySym = uint32_t;

namespace ZorKey {
constexpr ZorKeySym BackSpace = 0xff08;
constexpr ZorKeySym Tab = 0xff09;
constexpr ZorKeySym Return = 0xff0d;
constexpr ZorKeySym Pause = 0xff13;
constexpr ZorKeySym Escape = 0xff1b;
constexpr ZorKeySym Left = 0xff51;
constexpr ZorKeySym Up = 0xff52;
constexpr ZorKeySym Right = 0xff53;
constexpr ZorKeySym Down = 0xff54;
constexpr ZorKeySym Page_Up = 0xff55;
constexpr ZorKeySym Page_Down = 0xff56;
constexpr ZorKeySym KP_Multiply = 0xffaa;  // the keypad's operators run from * to /
constexpr ZorKeySym KP_Divide = 0xffaf;
constexpr ZorKeySym KP_0 = 0xffb0;
constexpr ZorKeySym KP_1 = 0xffb1;
constexpr ZorKeySym KP_2 = 0xffb2;
constexpr ZorKeySym KP_3 = 0xffb3;
constexpr ZorKeySym KP_9 = 0xffb9;
constexpr ZorKeySym KP_Equal = 0xffbd;
constexpr ZorKeySym Shift_L = 0xffe1;
constexpr ZorKeySym Shift_R = 0xffe2;
constexpr ZorKeySym Delete = 0xffff;
}  // namespace ZorKey

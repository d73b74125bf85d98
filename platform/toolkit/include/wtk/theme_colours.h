// Colours the companion programs share between their light and dark looks.
#pragma once

namespace wtk {

// The blue behind white text (a selected tab, a checked button). The light
// theme keeps the brand blue; on it white text reaches 3.6:1, which the
// bright surroundings carry. The dark theme takes a deeper blue, on which
// white text reaches 4.9:1.
inline const char* selectedBackground(bool dark) { return dark ? "#1470D0" : "#1987F6"; }

// The orange of states and notices ("未登录", "正在同步..."): #E15500 reaches
// 3.9:1 on white, which the light look keeps; on dark a lighter orange
// reaches 5.7:1.
inline const char* noticeOrange(bool dark) { return dark ? "#FF7A2E" : "#E15500"; }

}  // namespace wtk

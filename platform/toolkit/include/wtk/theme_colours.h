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

// The colour of a text link. The brand blue reaches only 3.2:1 on the light
// tables' stripe and 4.1:1 on the dark window; links take a deeper blue on
// light grounds (5:1) and the dark palette's light blue on dark ones (6:1).
inline const char* linkColour(bool dark) { return dark ? "#5FB0FF" : "#0F66C2"; }

// The grey of a resting picture (a close cross, a gear, an arrow). The light
// theme's slate grey reaches only 1.8:1 on the dark window; the dark theme
// takes a light grey (9:1).
inline const char* iconGrey(bool dark) { return dark ? "#C8CACE" : "#4A5061"; }

}  // namespace wtk

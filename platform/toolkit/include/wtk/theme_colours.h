// Colours the companion programs share between their light and dark looks.
#pragma once

namespace wtk {

// The blue behind white text (a selected tab, a checked button). The light
// theme keeps the brand blue; on it white text reaches 3.6:1, which the
// bright surroundings carry. The dark theme takes a deeper blue, on which
// white text reaches 4.9:1.
inline const char* selectedBackground(bool dark) { return dark ? "#1470D0" : "#1987F6"; }

}  // namespace wtk

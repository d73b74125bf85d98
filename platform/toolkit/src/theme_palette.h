// The application palettes of the two themes.
#pragma once

#include <QPalette>

#include "wtk/theme.h"

namespace wtk {

QPalette paletteFor(ThemeType type);
// Gives the running QApplication (if any) the palette of `type`.
void applyPalette(ThemeType type);

}  // namespace wtk

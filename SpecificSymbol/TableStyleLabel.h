// A tab label of the pads' left columns (the symbol pad's categories, the
// handwriting pad's two pages): it remembers the tab it selects and draws
// itself plain or selected.
#pragma once

#include "wtk/themed_label.h"

class TableStyleLabel : public wtk::ThemedLabel {
    Q_OBJECT

public:
    explicit TableStyleLabel(QWidget* parent = nullptr);

    // true: the plain look; false: the look of the selected tab, whose blue
    // belongs to the theme of the moment (the owner restyles on a change).
    void setCustomStyle(const bool& plain);

    int tabIndex = 0;
};

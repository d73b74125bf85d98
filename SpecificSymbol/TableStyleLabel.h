// A category label of the symbol pad's left column: it remembers the
// category it selects and draws itself plain or selected.
#pragma once

#include "wtk/themed_label.h"

class TableStyleLabel : public wtk::ThemedLabel {
    Q_OBJECT

public:
    explicit TableStyleLabel(QWidget* parent = nullptr);

    // true: the plain look; false: the look of the selected category.
    void setCustomStyle(const bool& plain);

    int tabIndex = 0;
};

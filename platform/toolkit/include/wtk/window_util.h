// Small window helpers of the toolkit.
#pragma once

class QWidget;

namespace wtk {

// Centres a top-level window on the available area of its screen (the
// primary screen when it has none yet).
void moveToCenter(QWidget* window);

}  // namespace wtk

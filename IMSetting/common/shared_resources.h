// The pictures of the shared widgets (plan pictures ":/images/sp<n>.svg" and
// ":/images/spw<n>.svg", the warning sign ":/img/warn.png") live in this
// static library; the widgets register them before first use.
#pragma once

namespace shared_widgets {

void initResources();

}  // namespace shared_widgets

// The handwriting pad's pictures (":/res/..."), compiled into its library:
// registered once before the first window is built.
#pragma once

namespace pad_resources {

void init();
void cleanup();

}  // namespace pad_resources

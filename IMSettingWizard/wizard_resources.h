// The wizard's pictures (":/images/..."), compiled into its library.
#pragma once

namespace wizard_resources {

void init();

}  // namespace wizard_resources

// The pictures of the account and dictionary dialogs (":/res/logining.gif",
// ":/res/dh.png", ":/res/ch.png") live in this static library; the dialogs
// register them before first use.
#pragma once

namespace accounts_resources {

void initResources();

}  // namespace accounts_resources

/*
 * Carries failure notices from the thread that raises them to fcitx's desktop notification. The
 * teller set by install() only queues a copy of the notice; show() runs when the queue is drained
 * and uses the record handed over at that moment.
 */
#include "failure_teller.h"

#include <fcitx/module/freedesktop-notify/fcitx-freedesktop-notify.h>

#include "failure_notice.h"
#include "host_call_queue.h"
#include "module_state.h"
#include "vexlelog.h"

namespace failure_teller {

namespace {

// fcitx's own add-ons name themselves "fcitx" in their notices.
const char kAppName[] = "fcitx";
const char kIcon[] = "dialog-warning";
// In the desktop notification protocol a timeout of 0 means the notice never expires by itself.
const int32_t kShowUntilClosed = 0;

void show(const failure_notice::Notice& notice, FcitxRime* record) {
    // Kept in locals so that the c_str() pointers below stay valid through the call.
    const std::string summary = notice.summary();
    const std::string body = notice.body();
    if (!FcitxFreeDesktopNotifyGetAddon(record->owner)) {
        VEXLELOG_WARN("failure_teller | fcitx's notification add-on is not loaded; not shown: %s", summary.c_str());
        return;
    }
    FcitxFreeDesktopNotifyShow(record->owner, kAppName, 0, kIcon, summary.c_str(), body.c_str(), nullptr,
                               kShowUntilClosed, nullptr, nullptr, nullptr);
}

}  // namespace

void install(std::shared_ptr<HostCallQueue> hostCalls) {
    failure_notice::newSession();
    failure_notice::setTeller([hostCalls](const failure_notice::Notice& notice) {
        // Any thread: fcitx is only touched on its own.
        hostCalls->post([notice](FcitxRime* record) { show(notice, record); });
    });
}

void uninstall() { failure_notice::setTeller(nullptr); }

}  // namespace failure_teller

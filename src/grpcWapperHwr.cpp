// SEAM: the handwriting pad's requests ("wenloraSpecificHwr"). The
// handwriting recogniser replaces these bodies: load and release the
// recogniser, answer "process" and "wordAssociation", and, once the
// recogniser is ready, hand "commit" and "fakekey" to onHwrCommit() and
// onHwrFakeKey(). Until then the pad's requests are logged and dropped, as
// they are while a recogniser cannot be loaded.
#include "grpcWapper.h"

#include "LinkLog.h"

int GrpcWapper::InitHwrEngine() {
    mutex_guard<thread_mutex> guard(hwrProcessMutex_);
    return hwrReady_ ? 0 : -1;
}

int GrpcWapper::releaseHwrEngine() {
    mutex_guard<thread_mutex> guard(hwrProcessMutex_);
    hwrReady_ = false;
    isStart_ = false;
    return 0;
}

void GrpcWapper::onNotifyHwr(ImeParamsBody& body) {
    bool ready = false;
    {
        mutex_guard<thread_mutex> guard(hwrProcessMutex_);
        ready = hwrReady_;
    }
    if (!ready) {
        LINK_LOG_ERROR("GrpcWapper::onNotifyHwr | hwr engine is not ready.");
        return;
    }
    if (body.command == "commit") {
        onHwrCommit(body);
    } else if (body.command == "fakekey") {
        onHwrFakeKey(body);
    }
}

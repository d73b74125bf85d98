// The build without the dictation worker: dictation never runs.
#include "dictation_link.h"

namespace {

class NoDictationLink final : public DictationLink {
public:
    void init() override {}
    void destroy() override {}
    bool isWorking() override { return false; }
    int start(_FcitxRime*) override { return -1; }
    void stop() override {}
};

}  // namespace

DictationLink& dictationLink() {
    static NoDictationLink link;
    return link;
}

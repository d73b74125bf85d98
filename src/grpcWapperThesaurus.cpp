// SEAM: the settings program's category-dictionary requests
// ("wenloraSpecificThesaurus": "addRes", "delRes"). The category-dictionary
// handler replaces this body; it works under thesaurusMutex_, then
// gnorvishMutex_ for the engine, and answers through server_.
#include "grpcWapper.h"

#include "LinkLog.h"

void GrpcWapper::onNotifyThesaurus(ImeParamsBody& body) {
    mutex_guard<thread_mutex> guard(thesaurusMutex_);
    LINK_LOG_WARN("GrpcWapper::onNotifyThesaurus | cmd:%s, category dictionaries are not handled in this build",
                  body.command.c_str());
}

/*
 * Forwards the server calls to an object taken from a library opened at run time, reached through
 * the atomic pointer server_. open() fills that pointer on the first successful initalize(); until
 * then the setters only store their values and the other calls answer by themselves.
 */
#include "link_server_loader.h"

#include <dlfcn.h>

#include <utility>

#include "LinkLog.h"
#include "link_server_plugin.h"
#include "wenlora_paths.h"

LinkServerLoader::LinkServerLoader(std::string library) : library_(std::move(library)) {}

GrpcServer::ImeGrpcServerMgrI* LinkServerLoader::open() {
    // A failed open leaves server_ null, so the next initalize() tries again.
    if (GrpcServer::ImeGrpcServerMgrI* server = server_.load()) return server;
    const std::string path =
        library_.empty() ? wenlora::paths::libDir() + "/" WENLORA_LINK_SERVER_LIBRARY : library_;
    // Never closed: the server's threads and static objects live in it.
    void* handle = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        // Read once, since dlerror() clears its message; it may be null, which must not reach %s.
        const char* why = ::dlerror();
        LINK_LOG_ERROR("LinkServerLoader | cannot load %s: %s", path.c_str(), why ? why : "");
        return nullptr;
    }
    auto entry = reinterpret_cast<WenloraLinkServerEntry>(::dlsym(handle, WENLORA_LINK_SERVER_ENTRY));
    GrpcServer::ImeGrpcServerMgrI* server = entry ? entry(VexleLog_Singleton::instance()) : nullptr;
    if (!server) {
        LINK_LOG_ERROR("LinkServerLoader | %s has no server (%s)", path.c_str(), WENLORA_LINK_SERVER_ENTRY);
        return nullptr;
    }
    {
        // Settings and pointer change under one lock: a setter running meanwhile either stored its
        // value before this block, or finds server_ set and forwards it.
        std::lock_guard<std::mutex> lock(mutex_);
        server->setServerFlag(flag_);
        server->setNotify(notify_);
        server_.store(server);
    }
    return server;
}

int LinkServerLoader::initalize() {
    GrpcServer::ImeGrpcServerMgrI* server = open();
    return server ? server->initalize() : -1;
}

// Never opened counts as success. server_ is kept, so a later initalize() starts the same object
// again.
int LinkServerLoader::destroy() {
    GrpcServer::ImeGrpcServerMgrI* server = server_.load();
    return server ? server->destroy() : 0;
}

void LinkServerLoader::setServerFlag(const std::string& flag) {
    std::lock_guard<std::mutex> lock(mutex_);
    flag_ = flag;
    if (GrpcServer::ImeGrpcServerMgrI* server = server_.load()) server->setServerFlag(flag);
}

int LinkServerLoader::AsyncSendData(ImeParamsBody& body) {
    GrpcServer::ImeGrpcServerMgrI* server = server_.load();
    return server ? server->AsyncSendData(body) : GrpcServer::GrpcServerError_clientNotLogin;
}

void LinkServerLoader::setNotify(GrpcServer::GrpcServerNotify* notify) {
    std::lock_guard<std::mutex> lock(mutex_);
    notify_ = notify;
    if (GrpcServer::ImeGrpcServerMgrI* server = server_.load()) server->setNotify(notify);
}

/*
 * Opens the engine library at run time, looks up its entry points by name and, given a resource
 * folder, creates an engine that lives as long as the object.
 */
#include "engine_fixture.h"

#include <dlfcn.h>

#include <type_traits>

namespace zorath {
namespace testing {

EntryPoints::EntryPoints(const std::string& resourceDir) {
    handle_ = ::dlopen(::Engine::DefaultLibraryPath().c_str(), ::Engine::LibraryOpenFlags());
    if (!handle_) return;
    // decltype(fn) is a reference to the member; decay strips it, leaving the pointer type to cast
    // to.
    auto get = [&](auto& fn, const char* name) { fn = reinterpret_cast<std::decay_t<decltype(fn)>>(symbol(name)); };
    get(createInst, "Zor_CreateInst");
    get(destroyInst, "Zor_DestoryInst");
    get(setParam, "Zor_SetParam");
    get(getParam, "Zor_GetParam");
    get(processKeys, "Zor_ProcessKeys");
    get(getResult, "Zor_GetResult");
    get(simpleToTrad, "Zor_UtilSimpleToTrad");
    get(resLoad, "Zor_ResLoad");
    get(resSave, "Zor_ResSave");
    get(resQuery, "Zor_ResQuery");
    get(resModify, "Zor_ResModify");
    get(destroy_, "Zor_Destory");
    ZorFn_Create create = nullptr;
    get(create, "Zor_Create");
    // A failed create resets the pointer, so the destructor does not destroy it.
    if (create && !resourceDir.empty() && create(&engine, resourceDir.c_str()) != 0) engine = nullptr;
}

EntryPoints::~EntryPoints() {
    // The engine goes first: destroy_ points into the library that dlclose may unmap.
    if (engine && destroy_) destroy_(engine);
    if (handle_) ::dlclose(handle_);
}

void* EntryPoints::symbol(const char* name) const { return handle_ ? ::dlsym(handle_, name) : nullptr; }

}  // namespace testing
}  // namespace zorath

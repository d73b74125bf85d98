// Pieces of Engine shared by its binding (zor_engine.cpp) and its resource
// handling (zor_resources.cpp); nothing outside the engine includes this.
#pragma once

#include "mapped_file.h"

#include <string>

#include "zor_engine.h"

// The looked-up entry points; all null while the library is not loaded.
struct Engine::Functions {
    ZorFn_Control Control = nullptr;
    ZorFn_Create Create = nullptr;
    ZorFn_CreateInst CreateInst = nullptr;
    ZorFn_Destory Destory = nullptr;
    ZorFn_DestoryInst DestoryInst = nullptr;
    ZorFn_GetParam GetParam = nullptr;
    ZorFn_GetResult GetResult = nullptr;
    ZorFn_PhoneNotation PhoneNotation = nullptr;
    ZorFn_ProcessKeys ProcessKeys = nullptr;
    ZorFn_ResLoad ResLoad = nullptr;
    ZorFn_ResModify ResModify = nullptr;
    ZorFn_ResQuery ResQuery = nullptr;
    ZorFn_ResSave ResSave = nullptr;
    ZorFn_ResUnLoad ResUnLoad = nullptr;
    ZorFn_SetParam SetParam = nullptr;
    ZorFn_UtilSimpleToTrad UtilSimpleToTrad = nullptr;
    ZorFn_UtilWordToPinyin UtilWordToPinyin = nullptr;
    ZorFn_WordAssociation WordAssociation = nullptr;
};

// One loaded resource: the engine may keep pointers into `name` and its
// bytes until it is unloaded, so they live here, unchanged. A file's bytes
// are mapped from the file rather than copied (`file`); the seed and empty
// blocks are `block`.
struct Engine::LoadedRes {
    ZorResource res;
    std::string name;
    std::string block;
    MappedFile file;
    ResLoadParam param;
};

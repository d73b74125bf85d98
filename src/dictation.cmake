# Cloud dictation (audio capture, the signed WebSocket session to the
# dictation service, start/stop, quota and result assembly) and the add-on
# manager. Both are static PIC libraries linked into the fcitx module.
find_package(PkgConfig REQUIRED)
find_package(OpenSSL REQUIRED)
find_package(Boost REQUIRED COMPONENTS system thread)
pkg_check_modules(PORTAUDIO REQUIRED IMPORTED_TARGET portaudio-2.0)
pkg_check_modules(JSONCPP REQUIRED IMPORTED_TARGET jsoncpp)

add_library(wenlora_dictation STATIC
    ${CMAKE_CURRENT_SOURCE_DIR}/dictation/record.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/dictation/hmacSha256.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/dictation/root_certificates.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/dictation/iatFrames.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/dictation/iatResult.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/dictation/iatWBSess.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/dictation/dictationSettings.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/dictation/dictationQuota.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/dictation/dictationNubi.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/dictation/speechParam.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/dictation/voiceCommitMgr.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/dictation/IatWBWapper.cpp)
# Linked into the fcitx module: position independent, and nothing of ours
# (Boost.Asio, Beast, JsonCpp instances) visible to the host process.
set_target_properties(wenlora_dictation PROPERTIES
    POSITION_INDEPENDENT_CODE ON CXX_VISIBILITY_PRESET hidden VISIBILITY_INLINES_HIDDEN ON)
target_include_directories(wenlora_dictation PUBLIC ${CMAKE_CURRENT_SOURCE_DIR}/dictation)
# PortAudio is opened at run time, when the first recording starts (record.cpp):
# only its header is needed here.
target_include_directories(wenlora_dictation PRIVATE ${PORTAUDIO_INCLUDE_DIRS})
target_link_libraries(wenlora_dictation
    PUBLIC norvish_base wenlora_foundation wenlora_inifile wenlora_paths Boost::system Boost::thread
           OpenSSL::SSL OpenSSL::Crypto PkgConfig::JSONCPP
    PRIVATE nubi ${CMAKE_DL_LIBS})

add_library(wenlora_addon STATIC
    ${CMAKE_CURRENT_SOURCE_DIR}/addon/addon_cfg.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/addon/addon_loader.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/addon/addon_trust.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/addon/addon_mgr.cpp)
set_target_properties(wenlora_addon PROPERTIES
    POSITION_INDEPENDENT_CODE ON CXX_VISIBILITY_PRESET hidden VISIBILITY_INLINES_HIDDEN ON)
target_include_directories(wenlora_addon PUBLIC ${CMAKE_CURRENT_SOURCE_DIR}/addon)
target_link_libraries(wenlora_addon PUBLIC wenlora_foundation wenlora_inifile Boost::system Boost::thread ${CMAKE_DL_LIBS})

if(WENLORA_BUILD_TESTS)
    add_subdirectory(${CMAKE_CURRENT_SOURCE_DIR}/tests/dictation ${CMAKE_CURRENT_BINARY_DIR}/tests/dictation)
    add_subdirectory(${CMAKE_CURRENT_SOURCE_DIR}/addon/tests ${CMAKE_CURRENT_BINARY_DIR}/addon/tests)
endif()

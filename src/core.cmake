# Input method core: the module's settings (settings/), the binding to the
# phonetic engine with its resources (phonetic/) and the typing session
# (session/), over the module's basic pieces (base/). No fcitx here: the
# module links this library and drives it (see session/zor_session.h).

# The module's basic pieces: file stamps, failure notices, translated text.
add_library(norvish_base STATIC
    base/file_stamp.cpp
    base/failure_notice.cpp)
target_include_directories(norvish_base PUBLIC ${CMAKE_CURRENT_SOURCE_DIR}/base)
target_link_libraries(norvish_base PUBLIC wenlora_foundation)
wenlora_embeddable_library(norvish_base)

# What the integer settings of inputmethod.ini mean (norvishCfgValues.h): the
# module reads them, the settings program and the wizard write them.
add_library(norvish_setting_values INTERFACE)
target_include_directories(norvish_setting_values INTERFACE ${CMAKE_CURRENT_SOURCE_DIR}/settings)

add_library(norvish_core STATIC
    settings/norvishCfg.cpp
    settings/norvishCfgEdit.cpp
    phonetic/zor_text.cpp
    phonetic/zor_engine.cpp
    phonetic/zor_resources.cpp
    phonetic/custom_phrases.cpp
    phonetic/startup_resources.cpp
    session/setting_switches.cpp
    session/zor_session.cpp
    session/zor_session_keys.cpp
    session/zor_session_paging.cpp
    session/zor_session_window.cpp
    session/zor_session_commit.cpp
    session/zor_session_modes.cpp)
target_include_directories(norvish_core PUBLIC
    ${CMAKE_CURRENT_SOURCE_DIR}/settings
    ${CMAKE_CURRENT_SOURCE_DIR}/phonetic
    ${CMAKE_CURRENT_SOURCE_DIR}/session)
target_link_libraries(norvish_core PUBLIC
    norvish_base norvish_setting_values zorath_sdk wenlora_foundation wenlora_inifile wenlora_paths
    Threads::Threads ${CMAKE_DL_LIBS})
wenlora_embeddable_library(norvish_core)

if(WENLORA_BUILD_TESTS)
    add_subdirectory(tests/core)
endif()

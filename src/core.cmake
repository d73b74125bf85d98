# Input method core: the module's settings, the binding to the phonetic
# engine with its resources, and the typing session. No fcitx here: the
# module links this library and drives it (see zor_session.h).
# What the integer settings of inputmethod.ini mean (norvishCfgValues.h): the
# module reads them, the settings program and the wizard write them.
add_library(norvish_setting_values INTERFACE)
target_include_directories(norvish_setting_values INTERFACE ${CMAKE_CURRENT_SOURCE_DIR}/core)

add_library(norvish_core STATIC
    core/file_stamp.cpp
    norvishCfg.cpp
    core/norvishCfgEdit.cpp
    core/failure_notice.cpp
    core/setting_switches.cpp
    core/zor_text.cpp
    zor_engine.cpp
    core/zor_resources.cpp
    core/custom_phrases.cpp
    core/startup_resources.cpp
    zor_session.cpp)
target_include_directories(norvish_core PUBLIC
    ${CMAKE_CURRENT_SOURCE_DIR}
    ${CMAKE_CURRENT_SOURCE_DIR}/core
    ${CMAKE_CURRENT_SOURCE_DIR}/include)
target_link_libraries(norvish_core PUBLIC
    norvish_setting_values wenlora_foundation wenlora_inifile wenlora_paths Threads::Threads ${CMAKE_DL_LIBS})
wenlora_embeddable_library(norvish_core)

if(WENLORA_BUILD_TESTS)
    add_subdirectory(tests/core)
endif()

# The fcitx 4 module fcitx-norvish: the library fcitx loads (exports `ime`
# and `ABI_VERSION`), its add-on and input-method descriptions.
#
# Everything but the two exports is the static library norvish_module, so the
# tests link the module's code against a fake fcitx host.
find_package(PkgConfig REQUIRED)
# fcitx's helper libraries are linked everywhere; the core library (the
# host's instance) only into the module fcitx loads, so the tests can put a
# fake host in its place.
pkg_check_modules(FCITX4_HELPERS REQUIRED IMPORTED_TARGET fcitx-utils fcitx-config)
pkg_check_modules(FCITX4 REQUIRED IMPORTED_TARGET fcitx)

# fcitx 4's system folders, as fcitx itself reports them; pkg-config's view
# when fcitx4-config is missing.
find_program(FCITX4_CONFIG_EXECUTABLE fcitx4-config)
if(FCITX4_CONFIG_EXECUTABLE)
    execute_process(COMMAND ${FCITX4_CONFIG_EXECUTABLE} --addondir
                    OUTPUT_VARIABLE FCITX4_ADDON_LIBRARY_DIR OUTPUT_STRIP_TRAILING_WHITESPACE)
    execute_process(COMMAND ${FCITX4_CONFIG_EXECUTABLE} --addonconfigdir
                    OUTPUT_VARIABLE FCITX4_ADDON_CONFIG_DIR OUTPUT_STRIP_TRAILING_WHITESPACE)
    execute_process(COMMAND ${FCITX4_CONFIG_EXECUTABLE} --imconfigdir
                    OUTPUT_VARIABLE FCITX4_IM_CONFIG_DIR OUTPUT_STRIP_TRAILING_WHITESPACE)
else()
    pkg_get_variable(FCITX4_LIBDIR fcitx libdir)
    pkg_get_variable(FCITX4_PREFIX fcitx prefix)
    set(FCITX4_ADDON_LIBRARY_DIR "${FCITX4_LIBDIR}/fcitx")
    set(FCITX4_ADDON_CONFIG_DIR "${FCITX4_PREFIX}/share/fcitx/addon")
    set(FCITX4_IM_CONFIG_DIR "${FCITX4_PREFIX}/share/fcitx/inputmethod")
endif()

set(norvish_module_sources
    ${CMAKE_CURRENT_LIST_DIR}/fcitx-norvish.cpp
    ${CMAKE_CURRENT_LIST_DIR}/module/companion_link_grpc.cpp
    ${CMAKE_CURRENT_LIST_DIR}/module/module_companion_host.cpp
    ${CMAKE_CURRENT_LIST_DIR}/module/dictation_link_iat.cpp
    ${CMAKE_CURRENT_LIST_DIR}/input/key_handling.cpp
    ${CMAKE_CURRENT_LIST_DIR}/input/key_rules.cpp
    ${CMAKE_CURRENT_LIST_DIR}/input/candidate_window.cpp
    ${CMAKE_CURRENT_LIST_DIR}/input/deferred_window.cpp
    ${CMAKE_CURRENT_LIST_DIR}/input/deferred_learning.cpp
    ${CMAKE_CURRENT_LIST_DIR}/input/preedit_layout.cpp
    ${CMAKE_CURRENT_LIST_DIR}/input/status_items.cpp
    ${CMAKE_CURRENT_LIST_DIR}/input/status_display.cpp
    ${CMAKE_CURRENT_LIST_DIR}/input/input_reset.cpp
    ${CMAKE_CURRENT_LIST_DIR}/input/host_status.cpp
    ${CMAKE_CURRENT_LIST_DIR}/input/imehotkey.cpp
    ${CMAKE_CURRENT_LIST_DIR}/runtime/module_state.cpp
    ${CMAKE_CURRENT_LIST_DIR}/runtime/module_binding.cpp
    ${CMAKE_CURRENT_LIST_DIR}/runtime/module_env.cpp
    ${CMAKE_CURRENT_LIST_DIR}/runtime/host_call_queue.cpp
    ${CMAKE_CURRENT_LIST_DIR}/runtime/host_timer.cpp
    ${CMAKE_CURRENT_LIST_DIR}/runtime/failure_teller.cpp
    ${CMAKE_CURRENT_LIST_DIR}/runtime/engine_loader.cpp
    ${CMAKE_CURRENT_LIST_DIR}/runtime/engine_startup.cpp
    ${CMAKE_CURRENT_LIST_DIR}/runtime/engine_folder.cpp
    ${CMAKE_CURRENT_LIST_DIR}/runtime/exit_teardown.cpp
    ${CMAKE_CURRENT_LIST_DIR}/runtime/stoppable_thread.cpp
    ${CMAKE_CURRENT_LIST_DIR}/runtime/usage_tally.cpp
    ${CMAKE_CURRENT_LIST_DIR}/runtime/panel_keeper.cpp
    ${CMAKE_CURRENT_LIST_DIR}/runtime/process_table.cpp)
set(norvish_module_links norvish_core nubi wenlora_foundation wenlora_inifile wenlora_paths
    wenlora_grpc_wapper wenlora_usage_reporter wenlora_dictation
    PkgConfig::FCITX4_HELPERS Threads::Threads)

add_library(norvish_module STATIC ${norvish_module_sources})
target_include_directories(norvish_module PUBLIC
    ${CMAKE_CURRENT_LIST_DIR} ${CMAKE_CURRENT_LIST_DIR}/module ${CMAKE_CURRENT_LIST_DIR}/input
    ${CMAKE_CURRENT_LIST_DIR}/runtime)
target_link_libraries(norvish_module PUBLIC ${norvish_module_links})

# How the engine thread loads the engine: as it ships, or, in test programs
# (WENLORA_TEST_HOOKS, see WenloraTesting.cmake), a step the tests replace.
add_library(norvish_engine_load_step STATIC ${CMAKE_CURRENT_LIST_DIR}/runtime/engine_load_step.cpp)
target_link_libraries(norvish_engine_load_step PUBLIC norvish_core)
target_include_directories(norvish_engine_load_step PUBLIC ${CMAKE_CURRENT_LIST_DIR}/runtime)
target_link_libraries(norvish_module PUBLIC
    $<IF:$<BOOL:$<TARGET_PROPERTY:WENLORA_TEST_HOOKS>>,norvish_engine_load_hook,norvish_engine_load_step>)
# Not merged into unity batches: a test links only the objects of this archive
# it uses, so code that needs fcitx's core library stays out of test programs
# that put a fake host in its place.
set_target_properties(norvish_module norvish_engine_load_step PROPERTIES
    UNITY_BUILD OFF
    POSITION_INDEPENDENT_CODE ON
    CXX_VISIBILITY_PRESET hidden
    VISIBILITY_INLINES_HIDDEN ON)

# The library fcitx loads. Only `ime` and `ABI_VERSION` are visible, so
# nothing of ours clashes with fcitx or its other add-ons. libnubi.so lives in
# the product's library folder: the run path finds it there (the tests point
# LD_LIBRARY_PATH at a staged copy instead).
add_library(fcitx-norvish MODULE ${CMAKE_CURRENT_LIST_DIR}/module_exports.cpp)
target_link_libraries(fcitx-norvish PRIVATE norvish_module PkgConfig::FCITX4)
set_target_properties(fcitx-norvish PROPERTIES
    PREFIX ""
    CXX_VISIBILITY_PRESET hidden
    INSTALL_RPATH "${WENLORA_PREFIX}/files/bin"
    LINK_DEPENDS "${CMAKE_CURRENT_LIST_DIR}/data/exports.map")
target_link_options(fcitx-norvish PRIVATE
    "-Wl,--version-script=${CMAKE_CURRENT_LIST_DIR}/data/exports.map"
    "-Wl,--no-undefined" "-Wl,--exclude-libs,ALL")

install(TARGETS fcitx-norvish LIBRARY DESTINATION "${FCITX4_ADDON_LIBRARY_DIR}")
install(FILES ${CMAKE_CURRENT_LIST_DIR}/data/fcitx-norvish.conf DESTINATION "${FCITX4_ADDON_CONFIG_DIR}")
install(FILES ${CMAKE_CURRENT_LIST_DIR}/data/wenlora.conf DESTINATION "${FCITX4_IM_CONFIG_DIR}")

if(WENLORA_BUILD_TESTS)
    add_subdirectory(${CMAKE_CURRENT_LIST_DIR}/tests/module ${CMAKE_CURRENT_BINARY_DIR}/tests/module)
endif()

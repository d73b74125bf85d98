# wenlora_add_e2e_test(<name> TABLE <file> [IM <unique name>]
#                      [ADDON_STAGE <dir>] [INSTALL_STAGE]
#                      [ENABLE <addon>...] [FCITX_ENV <KEY=VALUE>...] [FCITX_WRAPPER <command>...]
#                      [FCITX_CONFIG <dir>] [FRONTEND gtk|xim] [TIMEOUT <s>] [LABELS <label>...]
#                      [ARGS <more run_e2e.py options>...])
#
# Registers one CTest test that runs every case of TABLE (one a line, see
# tests/e2e/README section in the top-level README) in one session of a real
# fcitx 4 on a private X server, with the input method IM (default: wenlora)
# active.
#
# ADDON_STAGE is a DESTDIR stage (<dir>/usr/share/fcitx/..., <dir>/usr/lib/<triplet>/fcitx/*.so),
# an install prefix or a folder in fcitx's user layout (addon/, inputmethod/, lib/);
# its fcitx files go into the run's private ~/.config/fcitx, and fcitx gets
# WENLORA_PREFIX=<dir>${WENLORA_PREFIX} unless FCITX_ENV sets WENLORA_PREFIX.
# INSTALL_STAGE fills ADDON_STAGE (default: <build>/e2e-stage) with
# `DESTDIR=<dir> cmake --install <build>` in a CTest fixture that runs once
# before every e2e test that uses that stage.
#
# FCITX_WRAPPER runs fcitx under a command (e.g. valgrind -q --error-exitcode=99);
# a non-zero exit of fcitx fails the test, as does a sanitizer report in its
# log (FCITX_ENV LD_PRELOAD=<libasan> ASAN_OPTIONS=...).
#
# Defined from the top-level CMakeLists.txt, so every folder can call it.

set(WENLORA_E2E_DIR "${CMAKE_CURRENT_LIST_DIR}")
# The system python has python3-gi; a pyenv python earlier in PATH may not.
set(WENLORA_E2E_PYTHON /usr/bin/python3)

function(wenlora_add_e2e_test name)
    if(NOT WENLORA_BUILD_TESTS)
        return()
    endif()
    cmake_parse_arguments(E "INSTALL_STAGE" "TABLE;IM;ADDON_STAGE;FCITX_CONFIG;FRONTEND;TIMEOUT"
                          "ENABLE;FCITX_ENV;FCITX_WRAPPER;LABELS;ARGS" ${ARGN})
    if(NOT E_TABLE)
        message(FATAL_ERROR "wenlora_add_e2e_test(${name}): TABLE is required")
    endif()
    get_filename_component(table "${E_TABLE}" ABSOLUTE BASE_DIR "${CMAKE_CURRENT_SOURCE_DIR}")
    if(NOT E_IM)
        set(E_IM wenlora)
    endif()
    if(NOT E_TIMEOUT)
        set(E_TIMEOUT 300)
    endif()
    if(E_INSTALL_STAGE AND NOT E_ADDON_STAGE)
        set(E_ADDON_STAGE "${CMAKE_BINARY_DIR}/e2e-stage")
    endif()

    set(args --im "${E_IM}" --table "${table}" --timeout "${E_TIMEOUT}")
    if(E_ADDON_STAGE)
        list(APPEND args --addon-dir "${E_ADDON_STAGE}")
        if(NOT E_FCITX_ENV MATCHES "(^|;)WENLORA_PREFIX=")
            list(APPEND E_FCITX_ENV "WENLORA_PREFIX=${E_ADDON_STAGE}${WENLORA_PREFIX}")
        endif()
    endif()
    foreach(addon IN LISTS E_ENABLE)
        list(APPEND args --enable "${addon}")
    endforeach()
    foreach(pair IN LISTS E_FCITX_ENV)
        list(APPEND args --fcitx-env "${pair}")
    endforeach()
    if(E_FCITX_WRAPPER)
        list(JOIN E_FCITX_WRAPPER " " wrapper)
        list(APPEND args --fcitx-wrapper "${wrapper}")
    endif()
    if(E_FCITX_CONFIG)
        get_filename_component(config "${E_FCITX_CONFIG}" ABSOLUTE BASE_DIR "${CMAKE_CURRENT_SOURCE_DIR}")
        list(APPEND args --fcitx-config "${config}")
    endif()
    if(E_FRONTEND)
        list(APPEND args --frontend "${E_FRONTEND}")
    endif()

    list(APPEND args ${E_ARGS})

    add_test(NAME ${name} COMMAND ${WENLORA_E2E_PYTHON} "${WENLORA_E2E_DIR}/run_e2e.py" ${args})
    set(safe_home "${CMAKE_BINARY_DIR}/test-home/${name}")
    file(MAKE_DIRECTORY "${safe_home}")
    # The harness gives every program it starts a private HOME of its own;
    # this HOME only guards the harness itself. CTest's limit comes after the
    # harness's own, which stops what it started and says what hung.
    math(EXPR ctest_timeout "${E_TIMEOUT} + 30")
    set_tests_properties(${name} PROPERTIES
        ENVIRONMENT "HOME=${safe_home}"
        TIMEOUT ${ctest_timeout}
        LABELS "e2e;${E_LABELS}")
    if(E_INSTALL_STAGE)
        _wenlora_e2e_stage_fixture("${E_ADDON_STAGE}" fixture)
        set_tests_properties(${name} PROPERTIES FIXTURES_REQUIRED ${fixture})
    endif()
endfunction()

# One install into a stage per stage folder, however many tests use it.
function(_wenlora_e2e_stage_fixture stage out_fixture)
    get_filename_component(folder "${stage}" NAME)
    string(MAKE_C_IDENTIFIER "e2e_install_${folder}" fixture)
    get_property(known GLOBAL PROPERTY WENLORA_E2E_STAGES)
    if(NOT fixture IN_LIST known)
        set_property(GLOBAL APPEND PROPERTY WENLORA_E2E_STAGES ${fixture})
        add_test(NAME ${fixture}
                 COMMAND ${CMAKE_COMMAND} -DBUILD_DIR=${CMAKE_BINARY_DIR} -DSTAGE=${stage}
                         -P "${WENLORA_E2E_DIR}/install_stage.cmake")
        set_tests_properties(${fixture} PROPERTIES FIXTURES_SETUP ${fixture} LABELS e2e TIMEOUT 300)
    endif()
    set(${out_fixture} ${fixture} PARENT_SCOPE)
endfunction()

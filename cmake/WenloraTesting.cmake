# wenlora_add_test(<name> SOURCES <files...> [LIBS <targets...>] [LABELS <labels...>]
#                  [THREADS | NOT_SANITIZED] [TIMEOUT <s>] [ENV <KEY=VALUE>...])
#
# Builds one GoogleTest program and registers its cases with CTest. Every case
# runs with HOME pointing into the build tree, so a test that forgets to make
# its own temporary HOME still never touches the real one, and with
# WENLORA_PREFIX at the build tree's copy of the installed layout.
#
# Every test program has the property WENLORA_TEST_HOOKS: it links the test
# builds of what ships with hooks for tests (libnubi.so that takes
# WENLORA_NUBI_INJECT, the module's replaceable engine load step) instead of
# the shipped ones. A test of a shipped build turns it off.
#
# The sanitizer jobs (see WenloraSanitizers.cmake): every test program is in
# the label sanitize-address, run in a build with WENLORA_SANITIZE=
# address,undefined; THREADS marks a program that drives threads of ours, and
# puts it in the label sanitize-thread too, run with WENLORA_SANITIZE=thread.
# NOT_SANITIZED leaves a program out of both (say why at the call).
# The targets sanitize_address_tests and sanitize_thread_tests build just the
# programs of their label and what these depend on.
if(WENLORA_BUILD_TESTS)
    enable_testing()
    find_package(GTest REQUIRED)
    include(GoogleTest)
    add_custom_target(sanitize_address_tests)
    add_custom_target(sanitize_thread_tests)
endif()

function(wenlora_add_test name)
    if(NOT WENLORA_BUILD_TESTS)
        return()
    endif()
    cmake_parse_arguments(T "THREADS;NOT_SANITIZED" "TIMEOUT" "SOURCES;LIBS;LABELS;ENV" ${ARGN})
    add_executable(${name} ${T_SOURCES})
    target_link_libraries(${name} PRIVATE ${T_LIBS} wenlora_test_support GTest::gtest GTest::gtest_main Threads::Threads)
    if(NOT T_TIMEOUT)
        set(T_TIMEOUT 120)
    endif()
    # Instrumented code runs several times slower (loading the real engine
    # above all); the timeout is a guard against hangs, not a speed check.
    if(WENLORA_SANITIZE)
        math(EXPR T_TIMEOUT "${T_TIMEOUT} * 4")
    endif()
    if(NOT T_NOT_SANITIZED)
        list(APPEND T_LABELS sanitize-address)
        add_dependencies(sanitize_address_tests ${name})
    endif()
    if(T_THREADS AND NOT T_NOT_SANITIZED)
        list(APPEND T_LABELS sanitize-thread)
        add_dependencies(sanitize_thread_tests ${name})
    endif()
    set(safe_home "${CMAKE_BINARY_DIR}/test-home/${name}")
    file(MAKE_DIRECTORY "${safe_home}")
    # The test environment is given through the executor (`cmake -E env`):
    # gtest_discover_tests loses the escaping of a multi-variable ENVIRONMENT
    # list, which would set only HOME. This way discovery and every case run
    # with the same variables.
    set_target_properties(${name} PROPERTIES WENLORA_TEST_HOOKS ON)
    set_target_properties(${name} PROPERTIES CROSSCOMPILING_EMULATOR
        "${CMAKE_COMMAND};-E;env;HOME=${safe_home};XDG_CONFIG_HOME=${safe_home}/.config;WENLORA_PREFIX=${WENLORA_BUILD_PREFIX};${T_ENV}")
    gtest_discover_tests(${name}
        DISCOVERY_MODE PRE_TEST
        PROPERTIES
            TIMEOUT ${T_TIMEOUT})
    # Labels likewise: gtest_discover_tests flattens a list given as one
    # property, so a second label would be read as a property name. They are
    # set on the discovered cases by a file CTest reads after discovery.
    set(labels_file "${CMAKE_CURRENT_BINARY_DIR}/${name}_labels.cmake")
    file(WRITE "${labels_file}"
        "if(${name}_TESTS)\n"
        "    set_tests_properties(\${${name}_TESTS} PROPERTIES LABELS \"${T_LABELS}\")\n"
        "endif()\n")
    set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES "${labels_file}")
endfunction()

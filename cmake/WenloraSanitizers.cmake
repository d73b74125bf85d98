# WENLORA_SANITIZE builds every target of the tree instrumented by the given
# sanitizers: "address,undefined" (memory faults, leaks and undefined
# behaviour) or "thread" (data races). Empty, the default, builds as shipped.
#
# Undefined behaviour stops the program (-fno-sanitize-recover), so a report
# fails its test rather than scrolling past in its log. -g1 gives the reports
# file and line at a small cost in build time. -O0 (after the build type's own
# level, so it wins): instrumented code is costly to optimise (a third to a half
# of the compile time of -O1, several times that in the dictation's WebSocket
# code), the sanitizers see the same faults unoptimised, and the tests run
# quickly enough; the instrumented build is for the tests only.
#
# Which tests each job runs is set where the test is declared, see
# wenlora_add_test() in WenloraTesting.cmake; scripts/test.sh runs both jobs.
set(WENLORA_SANITIZE "" CACHE STRING "Sanitizers to build with: address,undefined or thread (empty: none)")

if(WENLORA_SANITIZE)
    if(NOT WENLORA_SANITIZE MATCHES "^(address|undefined|address,undefined|undefined,address|thread)$")
        message(FATAL_ERROR "WENLORA_SANITIZE=${WENLORA_SANITIZE}: use address,undefined or thread "
                            "(ThreadSanitizer cannot be combined with the others)")
    endif()
    set(wenlora_sanitize_flags -fsanitize=${WENLORA_SANITIZE} -fno-omit-frame-pointer -g1)
    add_compile_options(-O0)
    if(WENLORA_SANITIZE STREQUAL "thread")
        # libstdc++'s atomics use fences TSan does not model; gcc says so at every
        # include, which only buries the build's own output.
        list(APPEND wenlora_sanitize_flags -Wno-tsan)
    endif()
    if(WENLORA_SANITIZE MATCHES "undefined")
        list(APPEND wenlora_sanitize_flags -fno-sanitize-recover=undefined)
    endif()
    add_compile_options(${wenlora_sanitize_flags})
    add_link_options(${wenlora_sanitize_flags})
    message(STATUS "Sanitizers: ${WENLORA_SANITIZE}")
endif()

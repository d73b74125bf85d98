# wenlora_add_build_tool(<name> SOURCES <files>... [LIBS <targets>...]
#                        [INCLUDES <dirs>...])
#
# A program the build runs to make tables, pictures or packed data; nothing
# ships it and no test runs it. With WENLORA_BUILD_TOOLS_FROM set to the
# folder of another build of this tree, that build's program is run instead of
# compiling one here: the sanitizer builds take their tools from the main
# build, since instrumenting a generator costs build time and checks nothing
# the tests run. The tool is found at the same place below that folder as it
# would be built here, so the other build must have built it.
set(WENLORA_BUILD_TOOLS_FROM "" CACHE PATH
    "Build folder of this tree whose build tools are run instead of building them here (empty: build them)")
if(NOT TARGET wenlora_build_tools)
    add_custom_target(wenlora_build_tools)
endif()

function(wenlora_add_build_tool name)
    cmake_parse_arguments(TOOL "" "" "SOURCES;LIBS;INCLUDES" ${ARGN})
    if(WENLORA_BUILD_TOOLS_FROM)
        file(RELATIVE_PATH below "${CMAKE_BINARY_DIR}" "${CMAKE_CURRENT_BINARY_DIR}")
        set(program "${WENLORA_BUILD_TOOLS_FROM}/${below}/${name}")
        if(NOT EXISTS "${program}")
            message(FATAL_ERROR "Build tool ${name} not found at ${program}: build the target "
                                "wenlora_build_tools in ${WENLORA_BUILD_TOOLS_FROM} first")
        endif()
        add_executable(${name} IMPORTED GLOBAL)
        set_target_properties(${name} PROPERTIES IMPORTED_LOCATION "${program}")
        return()
    endif()
    add_executable(${name} ${TOOL_SOURCES})
    if(TOOL_INCLUDES)
        target_include_directories(${name} PRIVATE ${TOOL_INCLUDES})
    endif()
    if(TOOL_LIBS)
        target_link_libraries(${name} PRIVATE ${TOOL_LIBS})
    endif()
    add_dependencies(wenlora_build_tools ${name})
endfunction()

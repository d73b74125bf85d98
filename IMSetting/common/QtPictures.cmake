# Pictures of the Qt programs, made at build time.
#
# wenlora_png_from_svg(<out-var> DESTINATION <dir> SVGS <file.svg>...)
#   Renders each SVG at its own size into <dir>/<name>.png; <out-var> gets
#   the PNG paths.
#
# wenlora_qt_resources(<out-var> NAME <name> ENTRIES "<resource path>=<file>"...)
#   Writes <name>.qrc into the build folder (files under their resource
#   paths, e.g. "/images/flow1.png=${dir}/flow1.png") and compiles it; <out-var>
#   gets the source to add to a target. A static library must call
#   Q_INIT_RESOURCE(<name>) before using the resources.

function(wenlora_png_from_svg out_var)
    cmake_parse_arguments(P "" "DESTINATION" "SVGS" ${ARGN})
    set(pngs)
    foreach(svg ${P_SVGS})
        get_filename_component(stem "${svg}" NAME_WE)
        set(png "${P_DESTINATION}/${stem}.png")
        add_custom_command(OUTPUT "${png}"
            COMMAND ${CMAKE_COMMAND} -E make_directory "${P_DESTINATION}"
            COMMAND wenlora_svg_to_png "${svg}" "${png}"
            DEPENDS "${svg}" wenlora_svg_to_png
            COMMENT "Rendering ${stem}.png"
            VERBATIM)
        list(APPEND pngs "${png}")
    endforeach()
    set(${out_var} ${pngs} PARENT_SCOPE)
endfunction()

function(wenlora_qt_resources out_var)
    cmake_parse_arguments(R "" "NAME" "ENTRIES" ${ARGN})
    set(groups)
    foreach(entry ${R_ENTRIES})
        string(FIND "${entry}" "=" eq)
        string(SUBSTRING "${entry}" 0 ${eq} resource)
        math(EXPR from "${eq} + 1")
        string(SUBSTRING "${entry}" ${from} -1 file)
        get_filename_component(prefix "${resource}" DIRECTORY)
        get_filename_component(alias "${resource}" NAME)
        string(MAKE_C_IDENTIFIER "${prefix}" group)
        if(NOT group IN_LIST groups)
            list(APPEND groups ${group})
            set(prefix_${group} "${prefix}")
            set(files_${group} "")
        endif()
        string(APPEND files_${group} "    <file alias=\"${alias}\">${file}</file>\n")
    endforeach()
    set(qrc "<!DOCTYPE RCC><RCC version=\"1.0\">\n")
    foreach(group ${groups})
        string(APPEND qrc "  <qresource prefix=\"${prefix_${group}}\">\n${files_${group}}  </qresource>\n")
    endforeach()
    string(APPEND qrc "</RCC>\n")
    set(qrc_file "${CMAKE_CURRENT_BINARY_DIR}/${R_NAME}.qrc")
    file(CONFIGURE OUTPUT "${qrc_file}" CONTENT "${qrc}" @ONLY)
    qt5_add_resources(sources "${qrc_file}")
    set(${out_var} ${sources} PARENT_SCOPE)
endfunction()

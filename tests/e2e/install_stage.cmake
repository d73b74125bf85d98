# cmake -DBUILD_DIR=<build> -DSTAGE=<dir> -P install_stage.cmake
#
# Installs the build tree into an empty DESTDIR stage for the end-to-end tests:
# fcitx's files land in <dir>/usr/..., the product in <dir>/<install prefix>.
# The stage is emptied first, so files a previous build installed cannot hide
# one this build failed to install.
if(NOT BUILD_DIR OR NOT STAGE)
    message(FATAL_ERROR "usage: cmake -DBUILD_DIR=<build> -DSTAGE=<dir> -P install_stage.cmake")
endif()
file(REMOVE_RECURSE "${STAGE}")
set(ENV{DESTDIR} "${STAGE}")
execute_process(COMMAND ${CMAKE_COMMAND} --install "${BUILD_DIR}" RESULT_VARIABLE status)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "installing ${BUILD_DIR} into ${STAGE} failed (${status})")
endif()

# wenlora-setting: the settings program (start-up, main window, the settings
# pages, search, hotkey choosers, conflict-process list, usage reports). The
# dictionary and account pages drive the classes of accounts/.
find_package(Qt5 5.11 REQUIRED COMPONENTS Core Gui Widgets Svg)

set(setting_dir "${CMAKE_CURRENT_SOURCE_DIR}")

# Pictures under ":/res/": SVGs as drawn, the small button pictures
# rendered to PNG at build time.
set(setting_entries)
file(GLOB setting_svgs RELATIVE "${setting_dir}/res" "${setting_dir}/res/*.svg")
foreach(svg ${setting_svgs})
    list(APPEND setting_entries "/res/${svg}=${setting_dir}/res/${svg}")
endforeach()
set(setting_png_sources)
foreach(name search close add add_1 del del_1)
    list(APPEND setting_png_sources "${setting_dir}/res/png/${name}.svg")
endforeach()
wenlora_png_from_svg(setting_pngs DESTINATION "${CMAKE_CURRENT_BINARY_DIR}/setting_pictures"
    SVGS ${setting_png_sources})
foreach(png ${setting_pngs})
    get_filename_component(name "${png}" NAME)
    list(APPEND setting_entries "/res/${name}=${png}")
endforeach()
wenlora_qt_resources(setting_resource_sources NAME setting ENTRIES ${setting_entries})

# The window's own widgets, usable without the window: the search line and
# its results, the hotkey chooser, the conflict-process list, the usage
# reporter and the small rules they share.
add_library(wenlora_setting_widgets STATIC
    ${setting_dir}/appsearchline.cpp
    ${setting_dir}/appsearchline.h
    ${setting_dir}/conflictdialog.cpp
    ${setting_dir}/conflictdialog.h
    ${setting_dir}/conflictdialog.ui
    ${setting_dir}/digit_flags.cpp
    ${setting_dir}/digit_flags.h
    ${setting_dir}/login_argument.cpp
    ${setting_dir}/login_argument.h
    ${setting_dir}/mycustomtable.cpp
    ${setting_dir}/mycustomtable.h
    ${setting_dir}/page_styles.cpp
    ${setting_dir}/page_styles.h
    ${setting_dir}/process_name_delegate.cpp
    ${setting_dir}/process_name_delegate.h
    ${setting_dir}/reportthread.cpp
    ${setting_dir}/reportthread.h
    ${setting_dir}/searchcontentwidget.cpp
    ${setting_dir}/searchcontentwidget.h
    ${setting_dir}/shortcutcombobox.cpp
    ${setting_dir}/shortcutcombobox.h)
set_target_properties(wenlora_setting_widgets PROPERTIES AUTOMOC ON AUTOUIC ON)
target_include_directories(wenlora_setting_widgets PUBLIC ${setting_dir})
target_link_libraries(wenlora_setting_widgets
    PUBLIC wenlora_shared_widgets wenlora_toolkit nubi Qt5::Widgets
    PRIVATE wenlora_foundation)

# The window and its pages: everything but main(), so the tests drive the
# real window.
add_library(wenlora_setting_core STATIC
    ${setting_dir}/account_pages.cpp
    ${setting_dir}/dict_reconcile.cpp
    ${setting_dir}/dict_reconcile.h
    ${setting_dir}/mainwindow.cpp
    ${setting_dir}/mainwindow.h
    ${setting_dir}/mainwindow.ui
    ${setting_dir}/setting_resources.cpp
    ${setting_dir}/setting_resources.h
    ${setting_dir}/settings_pages.cpp
    ${setting_resource_sources})
set_target_properties(wenlora_setting_core PROPERTIES AUTOMOC ON AUTOUIC ON)
target_link_libraries(wenlora_setting_core
    PUBLIC wenlora_setting_widgets wenlora_setting_accounts wenlora_shared_widgets wenlora_toolkit nubi
           Qt5::Widgets Qt5::Svg
    PRIVATE wenlora_paths norvish_core)

add_executable(wenlora-setting ${setting_dir}/main.cpp)
target_link_libraries(wenlora-setting PRIVATE wenlora_setting_core wenlora_foundation)
# Function names in the crash handler's backtrace lines; libnubi.so from the
# product's library folder, installed or staged.
set_target_properties(wenlora-setting PROPERTIES
    ENABLE_EXPORTS ON
    INSTALL_RPATH "${WENLORA_PREFIX}/files/bin")
install(TARGETS wenlora-setting RUNTIME DESTINATION "${WENLORA_PREFIX}/entries/applications")

if(WENLORA_BUILD_TESTS)
    add_subdirectory(${setting_dir}/tests ${CMAKE_CURRENT_BINARY_DIR}/setting_tests)
endif()

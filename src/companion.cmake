# The module's side of the companion programs: synthetic key input
# (fakeinput/) and the command handler with its commit queue (companion/).
# Both go into the fcitx module (a shared library), so they are built
# position-independent.
find_package(X11 REQUIRED)

add_library(wenlora_x11_fakeinput STATIC fakeinput/X11Fakeinput.cpp)
target_include_directories(wenlora_x11_fakeinput PUBLIC ${CMAKE_CURRENT_SOURCE_DIR}/fakeinput)
target_link_libraries(wenlora_x11_fakeinput
    PUBLIC wenlora_link_common
    PRIVATE X11::X11 X11::Xtst)

# GrpcWapper. companion/grpcWapperRoutes.cpp says which handler takes each
# request; companion/grpcWapperHwr.cpp and companion/grpcWapperThesaurus.cpp
# are the handwriting and category-dictionary handlers; whoever fills them
# adds what they need to this target.
add_library(wenlora_grpc_wapper STATIC
    companion/focus_history.cpp
    companion/grpcWapper.cpp
    companion/grpcWapperHwr.cpp
    companion/grpcWapperThesaurus.cpp
    companion/grpcWapperRoutes.cpp
    companion/pause_key_pacer.cpp
    companion/recogniser_keeper.cpp
    companion/link_server_loader.cpp)
target_include_directories(wenlora_grpc_wapper PUBLIC ${CMAKE_CURRENT_SOURCE_DIR}/companion)
# The server itself is opened at run time (link_server_loader.h): only its
# interface is linked, and the library must be there when it starts.
target_link_libraries(wenlora_grpc_wapper
    PUBLIC wenlora_link_server_api wenlora_x11_fakeinput wenlora_foundation wenlora_paths ${CMAKE_DL_LIBS})
add_dependencies(wenlora_grpc_wapper wenlora_link_server_plugin)

# Usage reports of the companion programs to the online-service library; the
# module links it and hands a NubiUsageReporter to GrpcWapper.
add_library(wenlora_usage_reporter STATIC companion/nubiUsageReporter.cpp)
target_include_directories(wenlora_usage_reporter PUBLIC ${CMAKE_CURRENT_SOURCE_DIR}/companion)
target_link_libraries(wenlora_usage_reporter PUBLIC nubi)

set_target_properties(wenlora_x11_fakeinput wenlora_grpc_wapper wenlora_usage_reporter PROPERTIES
    CXX_VISIBILITY_PRESET hidden VISIBILITY_INLINES_HIDDEN ON)

if(WENLORA_BUILD_TESTS)
    add_subdirectory(tests/companion)
endif()

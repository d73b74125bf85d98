# The module's handwriting recogniser (handwriting/) and the category
# dictionaries (celldict/). The handwriting pad's and the settings program's
# commands are handlers of GrpcWapper (companion/grpcWapperHwr.cpp,
# companion/grpcWapperThesaurus.cpp, built in companion.cmake); the libraries
# here hold what they stand on.
find_package(PkgConfig REQUIRED)
pkg_check_modules(CELLDICT_LIBZIP REQUIRED IMPORTED_TARGET libzip)
find_package(jsoncpp CONFIG REQUIRED)

# The recogniser: libscrivo.so opened at run time from <prefix>/files/bin
# (the module runs without handwriting when it is missing), the pad's points
# document and the answer's results document.
add_library(wenlora_hwr STATIC
    handwriting/hwr_engine.cpp
    handwriting/hwr_points.cpp
    handwriting/hwr_results.cpp)
target_include_directories(wenlora_hwr PUBLIC ${CMAKE_CURRENT_SOURCE_DIR}/handwriting)
target_link_libraries(wenlora_hwr
    PUBLIC scrivo_sdk wenlora_foundation wenlora_paths
    PRIVATE JsonCpp::JsonCpp ${CMAKE_DL_LIBS})
wenlora_embeddable_library(wenlora_hwr)

# Category dictionaries: which paths a request may name, unpacking and
# writing a downloaded dictionary, the online service it comes from.
add_library(wenlora_celldict STATIC
    celldict/celldict_path.cpp
    celldict/celldict_zip.cpp
    celldict/celldict_file.cpp
    celldict/celldict_fetch.cpp
    celldict/nubiDictionarySource.cpp)
target_include_directories(wenlora_celldict PUBLIC ${CMAKE_CURRENT_SOURCE_DIR}/celldict)
target_link_libraries(wenlora_celldict
    PUBLIC wenlora_foundation
    PRIVATE PkgConfig::CELLDICT_LIBZIP nubi)
wenlora_embeddable_library(wenlora_celldict)

target_link_libraries(wenlora_grpc_wapper PUBLIC wenlora_hwr wenlora_celldict norvish_core)

if(WENLORA_BUILD_TESTS)
    add_subdirectory(tests/handwriting)
endif()

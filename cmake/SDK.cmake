# The SDK: lib/libskarvel.so and include/skarvel.h. The library takes from the core what the header's functions need,
# and exports only those.
set(sdk_header ${PROJECT_SOURCE_DIR}/core/Program/SDK/skarvel.h)
configure_file(${sdk_header} include/skarvel.h COPYONLY)

file(READ ${sdk_header} sdk_declarations)
string(REGEX MATCHALL "\nSKARVEL_API [^(]+" sdk_functions "${sdk_declarations}")
list(TRANSFORM sdk_functions REPLACE "^.* " "")
set(sdk_exports ${PROJECT_BINARY_DIR}/libskarvel.map)
file(CONFIGURE OUTPUT ${sdk_exports} CONTENT
    "{ global: ${sdk_functions}; extern \"C++\" { _zul_defaultDocumentReaderMem*; }; local: *; };\n")
list(TRANSFORM sdk_functions PREPEND LINKER:--undefined=)

# The release, "major.minor.patch", names the library file; callers bind to the major release.
file(STRINGS ${PROJECT_SOURCE_DIR}/core/Program/woxVersion.cpp release_parts REGEX "^#define SKARVEL_(MAJOR|MINOR|PATCH) ")
list(TRANSFORM release_parts REPLACE "^.* \"([0-9]+)\"$" "\\1")
list(JOIN release_parts . skarvel_release)
list(GET release_parts 0 skarvel_major)

add_library(libskarvel SHARED core/Program/woxVersion.cpp)
set_target_properties(libskarvel PROPERTIES OUTPUT_NAME skarvel LINK_DEPENDS ${sdk_exports}
    VERSION ${skarvel_release} SOVERSION ${skarvel_major})
target_include_directories(libskarvel INTERFACE ${PROJECT_BINARY_DIR}/include)
target_link_libraries(libskarvel PRIVATE skarvel_core)
# Symbolic, because a caller may well have a `parse` of its own.
target_link_options(libskarvel PRIVATE ${sdk_functions} LINKER:--version-script=${sdk_exports} LINKER:-Bsymbolic)

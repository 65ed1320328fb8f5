option(SKARVEL_SANITIZE "Build with AddressSanitizer and UBSan" OFF)
option(SKARVEL_WERROR "Treat warnings as errors" OFF)
option(SKARVEL_FUZZ "Build the fuzz targets of fuzz/ (with clang, under AddressSanitizer and UBSan)" OFF)

if(SKARVEL_FUZZ)
    if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
        message(FATAL_ERROR "The fuzz targets need clang: configure with CC=clang CXX=clang++")
    endif()
    set(SKARVEL_SANITIZE ON CACHE BOOL "" FORCE)
    # Every library gets the coverage that guides the fuzzer; only the targets link its driver. Optimised, the targets
    # that convert a whole input run four to five times as many inputs as unoptimised in the same time.
    add_compile_options(-O1 -fsanitize=fuzzer-no-link
                        "SHELL:-include ${PROJECT_SOURCE_DIR}/fuzz/compat/source_location.h")
endif()

set(CMAKE_CXX_FLAGS_RELEASE "-O2 -DNDEBUG")
add_compile_options(-Wall -Wextra $<$<BOOL:${SKARVEL_WERROR}>:-Werror>)
# GCC 12 sees overlapping copies in plain std::string concatenations (GCC bug 105329).
add_compile_options($<$<AND:$<CONFIG:Release>,$<CXX_COMPILER_ID:GNU>>:-Wno-restrict>)

# GCC's "undefined" leaves out casts of floating values beyond the integer's range, which page coordinates from a
# file can reach; they are asked for by name.
if(SKARVEL_SANITIZE)
    add_compile_options(-g1 -fno-omit-frame-pointer -fsanitize=address,undefined,float-cast-overflow
                        -fno-sanitize-recover=all)
    add_compile_definitions(_GLIBCXX_ASSERTIONS)
    add_link_options(-fsanitize=address,undefined,float-cast-overflow)
endif()

find_program(CCACHE ccache)
if(CCACHE)
    set(CMAKE_C_COMPILER_LAUNCHER ${CCACHE})
    set(CMAKE_CXX_COMPILER_LAUNCHER ${CCACHE})
endif()

find_program(MOLD mold)
if(MOLD)
    add_link_options(-fuse-ld=mold)
endif()
add_link_options(LINKER:--as-needed)

# Thin archives only name their objects, so changing one source does not copy a thousand.
set(CMAKE_CXX_ARCHIVE_CREATE "<CMAKE_AR> qcT <TARGET> <OBJECTS>")
set(CMAKE_CXX_ARCHIVE_APPEND "<CMAKE_AR> qT <TARGET> <OBJECTS>")
set(CMAKE_CXX_ARCHIVE_FINISH "")

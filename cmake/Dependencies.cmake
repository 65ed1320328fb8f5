# Every dependency is a Debian package named in scripts/packages.txt.
find_package(PkgConfig REQUIRED)
pkg_check_modules(CRYPTO REQUIRED IMPORTED_TARGET libcrypto)
pkg_check_modules(DEFLATE REQUIRED IMPORTED_TARGET libdeflate)
pkg_check_modules(FREETYPE REQUIRED IMPORTED_TARGET freetype2)
pkg_check_modules(GD REQUIRED IMPORTED_TARGET gdlib)
# Programs take libgd from its static library: the little of it that they call, its drawing, needs nothing else,
# whereas the shared one loads the readers and writers of a dozen image formats, whose set-up took most of the
# program's start. A shared library cannot take the static one in.
find_library(GD_STATIC_LIBRARY libgd.a REQUIRED)
add_library(skarvel_gd INTERFACE)
target_include_directories(skarvel_gd INTERFACE ${GD_INCLUDE_DIRS})
target_link_libraries(skarvel_gd INTERFACE
    $<$<STREQUAL:$<TARGET_PROPERTY:TYPE>,SHARED_LIBRARY>:PkgConfig::GD>
    $<$<NOT:$<STREQUAL:$<TARGET_PROPERTY:TYPE>,SHARED_LIBRARY>>:${GD_STATIC_LIBRARY}>
    m)
pkg_check_modules(FONTCONFIG REQUIRED IMPORTED_TARGET fontconfig)
pkg_check_modules(JPEG REQUIRED IMPORTED_TARGET libjpeg)
pkg_check_modules(PNG REQUIRED IMPORTED_TARGET libpng)
pkg_check_modules(POPPLER REQUIRED IMPORTED_TARGET poppler)
pkg_check_modules(TIFF REQUIRED IMPORTED_TARGET libtiff-4)
pkg_check_modules(UUID REQUIRED IMPORTED_TARGET ossp-uuid)
pkg_check_modules(XML REQUIRED IMPORTED_TARGET libxml-2.0)
pkg_check_modules(ZLIB REQUIRED IMPORTED_TARGET zlib)
find_package(GIF REQUIRED)
find_package(mimalloc CONFIG REQUIRED)

find_library(ZINT_LIBRARY zint REQUIRED)
add_library(Zint::Zint UNKNOWN IMPORTED)
set_target_properties(Zint::Zint PROPERTIES IMPORTED_LOCATION ${ZINT_LIBRARY})

find_package(PerlLibs REQUIRED)
add_library(Perl::Perl UNKNOWN IMPORTED)
set_target_properties(Perl::Perl PROPERTIES
    IMPORTED_LOCATION ${PERL_LIBRARY}
    INTERFACE_INCLUDE_DIRECTORIES ${PERL_INCLUDE_PATH})

# What `cmake --install` lays out under the prefix:
#   lib/skarvel/            the program with skarvel.ini and the data it names, as beside the build
#   bin/skarvel             starts that program by its full name, from which it takes its ini directory
#   lib/libskarvel.so, include/skarvel.h, lib/pkgconfig/skarvel.pc
#   share/man/man1/skarvel.1 the manual page
include(GNUInstallDirs)

set(program_dir ${CMAKE_INSTALL_LIBDIR}/skarvel)
install(TARGETS skarvel RUNTIME DESTINATION ${program_dir})
install(DIRECTORY ${PROJECT_SOURCE_DIR}/data/ DESTINATION ${program_dir})
install(FILES ${SRGB_PROFILE} DESTINATION ${program_dir}/icc)
install(FILES ${standard_font_files} DESTINATION ${program_dir}/extfont)

file(RELATIVE_PATH program_from_bin /prefix/${CMAKE_INSTALL_BINDIR} /prefix/${program_dir})
configure_file(${CMAKE_CURRENT_LIST_DIR}/skarvel.sh.in skarvel.sh @ONLY)
install(PROGRAMS ${PROJECT_BINARY_DIR}/skarvel.sh DESTINATION ${CMAKE_INSTALL_BINDIR} RENAME skarvel)

install(TARGETS libskarvel LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR})
install(FILES ${sdk_header} DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})

# The pkg-config file finds the prefix from where it lies, so that `cmake --install --prefix` needs no reconfiguring.
set(pkgconfig_dir ${CMAKE_INSTALL_LIBDIR}/pkgconfig)
file(RELATIVE_PATH prefix_from_pkgconfig /prefix/${pkgconfig_dir} /prefix)
configure_file(${CMAKE_CURRENT_LIST_DIR}/skarvel.pc.in skarvel.pc @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/skarvel.pc DESTINATION ${pkgconfig_dir})

# The manual page, made from its Markdown source.
find_program(GO_MD2MAN go-md2man REQUIRED)
add_custom_command(
    OUTPUT ${PROJECT_BINARY_DIR}/skarvel.1
    COMMAND ${GO_MD2MAN} -in ${PROJECT_SOURCE_DIR}/docs/skarvel.1.md -out ${PROJECT_BINARY_DIR}/skarvel.1
    DEPENDS ${PROJECT_SOURCE_DIR}/docs/skarvel.1.md
    COMMENT "Making the manual page")
add_custom_target(manual ALL DEPENDS ${PROJECT_BINARY_DIR}/skarvel.1)
install(FILES ${PROJECT_BINARY_DIR}/skarvel.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

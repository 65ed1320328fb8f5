# Lays everything that the default settings name beside the program.
file(GLOB_RECURSE runtime_files CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/data/*)

# PDF/A output declares sRGB as its output intent and embeds this profile of it.
find_file(SRGB_PROFILE sRGB.icc PATHS /usr/share/color/icc NO_DEFAULT_PATH REQUIRED)
# PDF/A and PDF/UA embed every font; these stand for the standard PDF fonts.
set(standard_font_files)
foreach(face NimbusSans-Regular NimbusSans-Bold NimbusSans-Italic NimbusSans-BoldItalic
             NimbusRoman-Regular NimbusRoman-Bold NimbusRoman-Italic NimbusRoman-BoldItalic
             NimbusMonoPS-Regular NimbusMonoPS-Bold NimbusMonoPS-Italic NimbusMonoPS-BoldItalic
             StandardSymbolsPS D050000L)
    foreach(suffix t1 afm)
        find_file(font_${face}_${suffix} ${face}.${suffix} PATHS /usr/share/fonts/type1/urw-base35
                  NO_DEFAULT_PATH REQUIRED)
        list(APPEND standard_font_files ${font_${face}_${suffix}})
    endforeach()
endforeach()
# A PDF may name a font without including it; mapping.def finds one of these faces to draw it with. They have the
# metrics of the standard fonts and of the usual stand-ins for them (Arial, Times New Roman, Courier New).
foreach(family Sans SansNarrow Serif Mono)
    foreach(style Regular Bold Italic BoldItalic)
        find_file(font_Liberation${family}-${style} Liberation${family}-${style}.ttf
                  PATHS /usr/share/fonts/truetype/liberation NO_DEFAULT_PATH REQUIRED)
        list(APPEND standard_font_files ${font_Liberation${family}-${style}})
    endforeach()
endforeach()
foreach(face StandardSymbolsPS D050000L)
    find_file(font_${face}_otf ${face}.otf PATHS /usr/share/fonts/opentype/urw-base35 NO_DEFAULT_PATH REQUIRED)
    list(APPEND standard_font_files ${font_${face}_otf})
endforeach()

add_custom_command(
    OUTPUT runtime_data.stamp
    COMMAND ${CMAKE_COMMAND} -E copy_directory ${PROJECT_SOURCE_DIR}/data ${CMAKE_RUNTIME_OUTPUT_DIRECTORY}
    COMMAND ${CMAKE_COMMAND} -E copy ${SRGB_PROFILE} ${CMAKE_RUNTIME_OUTPUT_DIRECTORY}/icc/sRGB.icc
    COMMAND ${CMAKE_COMMAND} -E copy ${standard_font_files} ${CMAKE_RUNTIME_OUTPUT_DIRECTORY}/extfont/
    COMMAND ${CMAKE_COMMAND} -E touch runtime_data.stamp
    DEPENDS ${runtime_files} ${SRGB_PROFILE} ${standard_font_files}
    COMMENT "Copying run-time data")
add_custom_target(runtime_data ALL DEPENDS runtime_data.stamp)

# Lays everything that the default settings name beside the program.
file(GLOB_RECURSE runtime_files CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/data/*)
add_custom_command(
    OUTPUT runtime_data.stamp
    COMMAND ${CMAKE_COMMAND} -E copy_directory ${PROJECT_SOURCE_DIR}/data ${CMAKE_RUNTIME_OUTPUT_DIRECTORY}
    COMMAND ${CMAKE_COMMAND} -E touch runtime_data.stamp
    DEPENDS ${runtime_files}
    COMMENT "Copying run-time data")
add_custom_target(runtime_data ALL DEPENDS runtime_data.stamp)

# The PDF import through the command line beside poppler's own drawing pass
# (pdftocairo -svg); the file is written with cairo.
target_link_libraries(${name} PRIVATE PkgConfig::CAIRO lumaro_platform)
target_compile_definitions(${name} PRIVATE LUMARO_MODULE_DIR="${LUMARO_MODULE_DIR}")
add_dependencies(${name} lumaro Import filterkit_folder)

# The document reader of the photolayers module beside MagickCore's ReadImage
# (libmagickcore-6.q16-dev); the module is loaded from the build.
lumaro_bench_pkg(MAGICKCORE MagickCore)
target_link_libraries(${name} PRIVATE lumaro_host PkgConfig::MAGICKCORE)
target_compile_definitions(${name} PRIVATE LUMARO_MODULE_DIR="${LUMARO_MODULE_DIR}")
add_dependencies(${name} photolayers)

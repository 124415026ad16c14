# The Bucket's fill beside MagickCore's flood fill (libmagickcore-6.q16-dev)
# and the Blend's full-image gradient beside cairo's linear gradient pattern;
# the module is loaded from the build.
lumaro_bench_pkg(MAGICKCORE MagickCore)
target_link_libraries(${name} PRIVATE lumaro_host PkgConfig::CAIRO PkgConfig::MAGICKCORE)
target_compile_definitions(${name} PRIVATE LUMARO_MODULE_DIR="${LUMARO_MODULE_DIR}")
add_dependencies(${name} brushwork)

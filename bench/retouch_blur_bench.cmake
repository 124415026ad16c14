# The Blur's stroke through the host's paint run beside MagickCore's
# convolution of the same kernel (libmagickcore-6.q16-dev); the module is
# loaded from the build.
lumaro_bench_pkg(MAGICKCORE MagickCore)
target_link_libraries(${name} PRIVATE lumaro_host PkgConfig::MAGICKCORE)
target_compile_definitions(${name} PRIVATE LUMARO_MODULE_DIR="${LUMARO_MODULE_DIR}")
add_dependencies(${name} brushwork)

# The host's line layout beside Pango's (libpango1.0-dev) laying out the same
# text at the same width in the same font.
lumaro_bench_pkg(PANGOCAIRO pangocairo)
target_link_libraries(${name} PRIVATE lumaro_host PkgConfig::PANGOCAIRO)

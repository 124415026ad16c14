# The host's line layout beside Pango's (libpango1.0-dev) laying out the same
# text at the same width in the same font.
find_package(PkgConfig REQUIRED)
pkg_check_modules(PANGOCAIRO REQUIRED IMPORTED_TARGET pangocairo)
target_link_libraries(${name} PRIVATE lumaro_host PkgConfig::PANGOCAIRO)

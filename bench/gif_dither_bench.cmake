# The GIF export's colour reduction with dithering and its LZW coding beside
# MagickCore's Floyd-Steinberg quantisation and GIF writer
# (libmagickcore-6.q16-dev).
find_package(PkgConfig REQUIRED)
pkg_check_modules(MAGICKCORE REQUIRED IMPORTED_TARGET MagickCore)
target_link_libraries(${name} PRIVATE rasterport_engine PkgConfig::MAGICKCORE)

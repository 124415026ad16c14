# The GIF export's colour reduction with dithering and its LZW coding beside
# MagickCore's Floyd-Steinberg quantisation and GIF writer
# (libmagickcore-6.q16-dev).
lumaro_bench_pkg(MAGICKCORE MagickCore)
target_link_libraries(${name} PRIVATE rasterport_engine PkgConfig::MAGICKCORE)

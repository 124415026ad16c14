# The slicer's colour count beside MagickCore's GetNumberColors
# (libmagickcore-6.q16-dev) on the same pixels.
lumaro_bench_pkg(MAGICKCORE MagickCore)
target_link_libraries(${name} PRIVATE webcutter_engine PkgConfig::MAGICKCORE)

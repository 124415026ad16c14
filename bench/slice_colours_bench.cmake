# The slicer's colour count beside MagickCore's GetNumberColors
# (libmagickcore-6.q16-dev) on the same pixels.
find_package(PkgConfig REQUIRED)
pkg_check_modules(MAGICKCORE REQUIRED IMPORTED_TARGET MagickCore)
target_link_libraries(${name} PRIVATE webcutter_engine PkgConfig::MAGICKCORE)

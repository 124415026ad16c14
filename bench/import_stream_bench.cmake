# The import's stream reader and record maps beside libwmf's metafile player
# (libwmf-dev) playing as many records into a device that draws nothing.
find_package(PkgConfig REQUIRED)
pkg_check_modules(FREETYPE REQUIRED IMPORTED_TARGET freetype2)
target_link_libraries(${name} PRIVATE Import_engine lumaro_host wmflite PkgConfig::FREETYPE)

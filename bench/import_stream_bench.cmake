# The import's stream reader and record maps beside libwmf's metafile player
# (libwmf-dev) playing as many records into a device that draws nothing.
lumaro_bench_pkg(FREETYPE freetype2)
lumaro_bench_lib(WMFLITE wmflite)
target_link_libraries(${name} PRIVATE Import_engine lumaro_host ${WMFLITE} PkgConfig::FREETYPE)

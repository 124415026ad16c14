# The import's cell-array conversion into an image document beside libtiff's
# TIFFReadRGBAImage of the same pixels from a TIFF in memory (libtiff-dev).
find_package(TIFF REQUIRED)
target_link_libraries(${name} PRIVATE Import_engine lumaro_host TIFF::TIFF)

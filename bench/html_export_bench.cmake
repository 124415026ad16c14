# The HTML export in table layout of pages of 1,000 and 10,000 boxes, through
# the stand-in host with the webpage and raster modules loaded from the build,
# on the heap the lumaro command sets up.
target_sources(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tools/lumaro/huge_page_heap.cpp)
target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tools/lumaro)
target_link_libraries(${name} PRIVATE lumaro_host)
target_compile_definitions(${name} PRIVATE LUMARO_MODULE_DIR="${LUMARO_MODULE_DIR}"
                                           LUMARO_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
add_dependencies(${name} webpage rasterport)

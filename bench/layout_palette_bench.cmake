# The layout palette over 500 and 2,000 rows; the module is loaded from the
# build. There is no peer tool: the time is bounded and reported per row.
target_link_libraries(${name} PRIVATE lumaro_host)
target_compile_definitions(${name} PRIVATE LUMARO_MODULE_DIR="${LUMARO_MODULE_DIR}")
add_dependencies(${name} sheetdeck)

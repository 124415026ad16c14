# The whole export through the host with the modules that write the pages and
# their pictures, loaded from the build's module folder.
target_link_libraries(${name} PRIVATE lumaro_host)
target_compile_definitions(${name} PRIVATE LUMARO_MODULE_DIR="${LUMARO_MODULE_DIR}")
add_dependencies(${name} webpage rasterport linkmarks)

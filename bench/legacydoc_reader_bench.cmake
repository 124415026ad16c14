# The old-document module's writer, reader and document builder beside the
# host's JSON document file reader.
target_link_libraries(${name} PRIVATE legacydoc_engine lumaro_host)
target_compile_definitions(${name} PRIVATE LUMARO_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
# The connector figures open files through the modules themselves.
target_compile_definitions(${name} PRIVATE LUMARO_MODULE_DIR="${LUMARO_MODULE_DIR}")
add_dependencies(${name} legacydoc connector)

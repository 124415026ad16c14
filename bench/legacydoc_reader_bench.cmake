# The old-document reader over the fixture builder of its tests, beside the
# host's JSON document file reader.
target_sources(${name} PRIVATE ${PROJECT_SOURCE_DIR}/modules/legacydoc/tests/v3_fixture.cpp)
target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/modules/legacydoc/tests)
target_link_libraries(${name} PRIVATE legacydoc_engine lumaro_host)
target_compile_definitions(${name} PRIVATE LUMARO_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
# The connector figures open files through the modules themselves.
target_compile_definitions(${name} PRIVATE LUMARO_MODULE_DIR="${LUMARO_MODULE_DIR}")
add_dependencies(${name} legacydoc connector)

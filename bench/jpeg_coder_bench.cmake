target_link_libraries(${name} PRIVATE rasterport_engine JPEG::JPEG)
target_compile_definitions(${name} PRIVATE LUMARO_SOURCE_DIR="${PROJECT_SOURCE_DIR}")

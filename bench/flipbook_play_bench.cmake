target_link_libraries(${name} PRIVATE flipbook_engine)
target_compile_definitions(${name} PRIVATE LUMARO_CONVERT="/usr/bin/convert")

# The connector's network solver on a chain of boxes tied by Fixed Length
# lines; the module is loaded from the build. There is no peer tool to
# compare with: the time is reported per link, for two chain lengths.
target_link_libraries(${name} PRIVATE lumaro_host)
target_compile_definitions(${name} PRIVATE LUMARO_MODULE_DIR="${LUMARO_MODULE_DIR}")
add_dependencies(${name} connector)

target_link_libraries(${name} PRIVATE morphsteps_engine lumaro_host)
target_compile_definitions(${name} PRIVATE LUMARO_BENCH_DIR="${CMAKE_CURRENT_SOURCE_DIR}"
                                           LUMARO_PYTHON="${LUMARO_SYSTEM_PYTHON}")

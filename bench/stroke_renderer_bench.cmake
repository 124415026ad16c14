# The paint module's stroke renderer beside pixman compositing the same dab
# masks (libpixman-1-dev).
lumaro_bench_pkg(PIXMAN pixman-1)
target_link_libraries(${name} PRIVATE brushwork_engine lumaro_host PkgConfig::PIXMAN)

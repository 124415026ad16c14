find_package(PkgConfig REQUIRED)
pkg_check_modules(DOCPRESS_BENCH_CAIRO REQUIRED IMPORTED_TARGET cairo)
target_link_libraries(${name} PRIVATE docpress_pdf PkgConfig::DOCPRESS_BENCH_CAIRO)

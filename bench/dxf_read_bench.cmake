# The DXF import of the cadbridge module beside GDAL's DXF driver
# (libgdal-dev) reading the same file; the module is loaded from the build.
lumaro_bench_pkg(GDAL gdal)
target_link_libraries(${name} PRIVATE lumaro_host PkgConfig::GDAL)
target_compile_definitions(${name} PRIVATE LUMARO_MODULE_DIR="${LUMARO_MODULE_DIR}"
  LUMARO_PYTHON="${LUMARO_SYSTEM_PYTHON}")
add_dependencies(${name} cadbridge)

# The DXF export of the cadbridge module beside ezdxf writing the same
# entities; the module is loaded from the build.
target_link_libraries(${name} PRIVATE lumaro_host)
target_compile_definitions(${name} PRIVATE LUMARO_MODULE_DIR="${LUMARO_MODULE_DIR}"
  LUMARO_PYTHON="${LUMARO_SYSTEM_PYTHON}")
add_dependencies(${name} cadbridge)

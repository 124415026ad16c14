# The Airbrush's stroke through the host's paint run beside cairo drawing the
# same dabs as radial-gradient circles; the module is loaded from the build.
target_link_libraries(${name} PRIVATE lumaro_host PkgConfig::CAIRO)
target_compile_definitions(${name} PRIVATE LUMARO_MODULE_DIR="${LUMARO_MODULE_DIR}")
add_dependencies(${name} brushwork)

# The extrusion painter drawing into the host's raster port, beside cairo
# filling the same facet polygons.
target_link_libraries(${name} PRIVATE Extrude_engine lumaro_host PkgConfig::CAIRO)

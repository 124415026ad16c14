# The Export Preview's pane redraw while a drag scrolls a large preview.
target_link_libraries(${name} PRIVATE rasterport_engine lumaro_host)

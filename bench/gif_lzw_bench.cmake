target_link_libraries(${name} PRIVATE rasterport_engine GIF::GIF)

target_link_libraries(${name} PRIVATE rasterport_coders jpeg)

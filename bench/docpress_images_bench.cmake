target_link_libraries(${name} PRIVATE docpress_engine PkgConfig::CAIRO JPEG::JPEG)

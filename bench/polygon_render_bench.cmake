# The host's polygon renderer beside cairo's anti-aliased fill into an A8 surface.
target_link_libraries(${name} PRIVATE lumaro_host_images PkgConfig::CAIRO)

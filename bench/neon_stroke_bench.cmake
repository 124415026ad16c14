# The neon stroke's passes through the host's port beside cairo stroking the
# same passes onto an image surface of the same size.
target_link_libraries(${name} PRIVATE Neon_engine lumaro_host PkgConfig::CAIRO)

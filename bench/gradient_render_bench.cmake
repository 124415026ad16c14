# The gradient module's pixel renderer beside cairo's linear and radial
# gradients painted into an image surface of the same size.
target_link_libraries(${name} PRIVATE Gradient_engine lumaro_host PkgConfig::CAIRO)

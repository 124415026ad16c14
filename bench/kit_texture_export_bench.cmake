# The kit export to Illustrator of 1,000 rectangles filled with one texture
# (the tests' texture probe draws its tile) beside the same rectangles with a
# solid fill, through the stand-in host with the modules loaded from the build.
target_link_libraries(${name} PRIVATE lumaro_host)
target_compile_definitions(${name} PRIVATE LUMARO_MODULE_DIR="${LUMARO_MODULE_DIR}"
                                           LUMARO_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
add_dependencies(${name} Export textureprobe filterkit_folder)

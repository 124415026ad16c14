# Typing into curve text through the host with the modules loaded from the
# build's module folder, beside the host's typing into its own text.
target_link_libraries(${name} PRIVATE lumaro_host nlohmann_json::nlohmann_json)
target_compile_definitions(${name} PRIVATE LUMARO_MODULE_DIR="${LUMARO_MODULE_DIR}" LUMARO_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
add_dependencies(${name} pathglyph)

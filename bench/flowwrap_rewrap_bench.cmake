# Re-wrapping a long text around repelling ovals after one of them moves,
# through the host with the text utilities loaded from the build's module
# folder, beside the host's own layout of the same text unwrapped.
target_link_libraries(${name} PRIVATE lumaro_host nlohmann_json::nlohmann_json)
target_compile_definitions(${name} PRIVATE LUMARO_MODULE_DIR="${LUMARO_MODULE_DIR}" LUMARO_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
add_dependencies(${name} flowwrap)

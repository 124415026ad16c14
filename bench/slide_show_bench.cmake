# The show through the host with the presenter and the PDF writer, loaded
# from the build's module folder; pdftoppm (poppler-utils) is the reference.
target_link_libraries(${name} PRIVATE lumaro_host nlohmann_json::nlohmann_json)
target_compile_definitions(${name} PRIVATE LUMARO_MODULE_DIR="${LUMARO_MODULE_DIR}" LUMARO_SOURCE_DIR="${LUMARO_SOURCE_DIR}")
add_dependencies(${name} presenter docpress)

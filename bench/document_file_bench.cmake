# The document file through the host, beside simdjson's and nlohmann's parse.
target_link_libraries(${name} PRIVATE lumaro_host nlohmann_json::nlohmann_json simdjson::simdjson)
target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/host/testing/include)

# The clip-art lexicon search of the Macros module over a lexicon the tests'
# writer makes; grep is the reference, run as a command.
target_link_libraries(${name} PRIVATE Macros_engine lumaro_host)
target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/modules/Macros)
target_compile_definitions(${name} PRIVATE LUMARO_SOURCE_DIR="${PROJECT_SOURCE_DIR}")

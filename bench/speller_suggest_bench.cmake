# The speller's suggestions beside hunspell's library on the same word list
# (libhunspell-dev; the dictionary made by the builder beside the engine's
# tests; hunspell's edits made from the engine's own tables in src/).
lumaro_bench_pkg(HUNSPELL hunspell)
target_link_libraries(${name} PRIVATE lexiconkit PkgConfig::HUNSPELL)
target_compile_definitions(${name} PRIVATE LUMARO_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
  LUMARO_PYTHON="${LUMARO_SYSTEM_PYTHON}")
target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/kits/lexiconkit/tests
  ${PROJECT_SOURCE_DIR}/kits/lexiconkit/src)

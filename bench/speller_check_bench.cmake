# The word check of lexiconkit; hunspell (packages hunspell, hunspell-en-us)
# is the reference, run as a command.
target_link_libraries(${name} PRIVATE lexiconkit)
target_compile_definitions(${name} PRIVATE LUMARO_SOURCE_DIR="${PROJECT_SOURCE_DIR}")

# The version 3 writer and the document built from what the reader reads,
# beside saving and loading the host's JSON document file.
target_link_libraries(${name} PRIVATE legacydoc_engine lumaro_host)

# The reader of existing PDF files beside pypdf on a file Ghostscript writes.
target_link_libraries(${name} PRIVATE docpress_engine)

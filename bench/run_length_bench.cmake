# The compression suite's run-length coder of plain bytes beside
# Ghostscript's RunLengthEncode filter, run in process through its API.
lumaro_bench_lib(GHOSTSCRIPT gs)
target_link_libraries(${name} PRIVATE squeeze_engine lumaro_host ${GHOSTSCRIPT})

target_link_libraries(${name} PRIVATE Knife_engine lumaro_host ${POLYCLIPPING_LIBRARY})

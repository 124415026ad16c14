# Loading brush files of growing size; the module's engine is linked in.
target_link_libraries(${name} PRIVATE brushwork_engine lumaro_host)

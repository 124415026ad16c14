# The Sequences palette's rows on a large model, against an absolute bound
# (no peer program keeps such a table).
target_link_libraries(${name} PRIVATE sequencer_engine lumaro_host)

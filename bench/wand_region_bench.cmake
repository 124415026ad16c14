# The Wand's contiguous region beside OpenCV's flood fill
# (libopencv-imgproc-dev); the module's engine is linked in.
lumaro_bench_opencv()
target_link_libraries(${name} PRIVATE brushwork_engine lumaro_host)

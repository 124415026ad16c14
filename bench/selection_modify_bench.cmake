# Expand and Smooth of a selection mask beside MagickCore's morphology
# (libmagickcore-6.q16-dev) and OpenCV's dilation (libopencv-imgproc-dev).
lumaro_bench_pkg(MAGICKCORE MagickCore)
lumaro_bench_opencv()
target_link_libraries(${name} PRIVATE brushwork_engine lumaro_host PkgConfig::MAGICKCORE)

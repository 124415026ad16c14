# The filter module's fixed kernels through the filter host beside OpenCV's
# cv::filter2D (libopencv-imgproc-dev), and its Levels and Threshold beside
# MagickCore's (libmagickcore-6.q16-dev); the module is loaded from the build.
lumaro_bench_pkg(MAGICKCORE MagickCore)
lumaro_bench_opencv()
target_link_libraries(${name} PRIVATE lumaro_host PkgConfig::MAGICKCORE)
target_compile_definitions(${name} PRIVATE LUMARO_MODULE_DIR="${LUMARO_MODULE_DIR}")
add_dependencies(${name} pixelfx)

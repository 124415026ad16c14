# The pixel kernels of the host beside pixman (blends) and OpenCV (3 x 3
# filters): libpixman-1-dev and libopencv-imgproc-dev.
lumaro_bench_pkg(PIXMAN pixman-1)
lumaro_bench_opencv()
target_link_libraries(${name} PRIVATE lumaro_host_images PkgConfig::PIXMAN)

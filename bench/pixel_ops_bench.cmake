# The pixel kernels of the host beside pixman (blends) and OpenCV (3 x 3
# filters): libpixman-1-dev and libopencv-imgproc-dev.
pkg_check_modules(PIXMAN REQUIRED IMPORTED_TARGET pixman-1)
include(${CMAKE_CURRENT_LIST_DIR}/opencv.cmake)
target_link_libraries(${name} PRIVATE lumaro_host_images PkgConfig::PIXMAN)

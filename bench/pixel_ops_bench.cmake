# The pixel kernels of the host beside pixman (blends) and OpenCV (3 x 3
# filters): libpixman-1-dev and libopencv-imgproc-dev.
pkg_check_modules(PIXMAN REQUIRED IMPORTED_TARGET pixman-1)
find_library(OPENCV_IMGPROC opencv_imgproc REQUIRED)
find_library(OPENCV_CORE opencv_core REQUIRED)
find_path(OPENCV_INCLUDE opencv2/imgproc.hpp PATH_SUFFIXES opencv4 REQUIRED)
target_include_directories(${name} SYSTEM PRIVATE ${OPENCV_INCLUDE})
target_link_libraries(${name} PRIVATE lumaro_host_images PkgConfig::PIXMAN ${OPENCV_IMGPROC} ${OPENCV_CORE})

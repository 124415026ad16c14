# The filter module's fixed kernels through the filter host beside OpenCV's
# cv::filter2D (libopencv-imgproc-dev), and its Levels and Threshold beside
# MagickCore's (libmagickcore-6.q16-dev); the module is loaded from the build.
find_package(PkgConfig REQUIRED)
pkg_check_modules(MAGICKCORE REQUIRED IMPORTED_TARGET MagickCore)
find_library(OPENCV_IMGPROC opencv_imgproc REQUIRED)
find_library(OPENCV_CORE opencv_core REQUIRED)
find_path(OPENCV_INCLUDE opencv2/imgproc.hpp PATH_SUFFIXES opencv4 REQUIRED)
target_include_directories(${name} SYSTEM PRIVATE ${OPENCV_INCLUDE})
target_link_libraries(${name} PRIVATE lumaro_host ${OPENCV_IMGPROC} ${OPENCV_CORE} PkgConfig::MAGICKCORE)
target_compile_definitions(${name} PRIVATE LUMARO_MODULE_DIR="${LUMARO_MODULE_DIR}")
add_dependencies(${name} pixelfx)

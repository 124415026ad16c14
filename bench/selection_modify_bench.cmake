# Expand and Smooth of a selection mask beside MagickCore's morphology
# (libmagickcore-6.q16-dev) and OpenCV's dilation (libopencv-imgproc-dev).
find_package(PkgConfig REQUIRED)
pkg_check_modules(MAGICKCORE REQUIRED IMPORTED_TARGET MagickCore)
find_library(OPENCV_IMGPROC opencv_imgproc REQUIRED)
find_library(OPENCV_CORE opencv_core REQUIRED)
find_path(OPENCV_INCLUDE opencv2/imgproc.hpp PATH_SUFFIXES opencv4 REQUIRED)
target_include_directories(${name} SYSTEM PRIVATE ${OPENCV_INCLUDE})
target_link_libraries(${name} PRIVATE brushwork_engine lumaro_host PkgConfig::MAGICKCORE ${OPENCV_IMGPROC} ${OPENCV_CORE})

# Expand and Smooth of a selection mask beside MagickCore's morphology
# (libmagickcore-6.q16-dev) and OpenCV's dilation (libopencv-imgproc-dev).
find_package(PkgConfig REQUIRED)
pkg_check_modules(MAGICKCORE REQUIRED IMPORTED_TARGET MagickCore)
include(${CMAKE_CURRENT_LIST_DIR}/opencv.cmake)
target_link_libraries(${name} PRIVATE brushwork_engine lumaro_host PkgConfig::MAGICKCORE)

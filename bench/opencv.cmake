# OpenCV's image processing (libopencv-imgproc-dev) for the bench `name`.
find_library(OPENCV_IMGPROC opencv_imgproc REQUIRED)
find_library(OPENCV_CORE opencv_core REQUIRED)
find_path(OPENCV_INCLUDE opencv2/imgproc.hpp PATH_SUFFIXES opencv4 REQUIRED)
target_include_directories(${name} SYSTEM PRIVATE ${OPENCV_INCLUDE})
target_link_libraries(${name} PRIVATE ${OPENCV_IMGPROC} ${OPENCV_CORE})

# The Wand's contiguous region beside OpenCV's flood fill
# (libopencv-imgproc-dev); the module's engine is linked in.
find_library(OPENCV_IMGPROC opencv_imgproc REQUIRED)
find_library(OPENCV_CORE opencv_core REQUIRED)
find_path(OPENCV_INCLUDE opencv2/imgproc.hpp PATH_SUFFIXES opencv4 REQUIRED)
target_include_directories(${name} SYSTEM PRIVATE ${OPENCV_INCLUDE})
target_link_libraries(${name} PRIVATE brushwork_engine lumaro_host ${OPENCV_IMGPROC} ${OPENCV_CORE})

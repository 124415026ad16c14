# OpenCV's image processing (libopencv-imgproc-dev) for the bench `name`;
# like lumaro_bench_pkg, stops reading the bench's file when it is missing.
macro(lumaro_bench_opencv)
  lumaro_bench_lib(OPENCV_IMGPROC opencv_imgproc)
  lumaro_bench_lib(OPENCV_CORE opencv_core)
  find_path(OPENCV_INCLUDE opencv2/imgproc.hpp PATH_SUFFIXES opencv4)
  if(NOT OPENCV_INCLUDE)
    list(APPEND bench_missing opencv2/imgproc.hpp)
    return()
  endif()
  target_include_directories(${name} SYSTEM PRIVATE ${OPENCV_INCLUDE})
  target_link_libraries(${name} PRIVATE ${OPENCV_IMGPROC} ${OPENCV_CORE})
endmacro()

# Compile options shared by every target of the project.
add_library(lumaro_options INTERFACE)
target_compile_options(lumaro_options INTERFACE -Wall -Wextra -Werror)
# g++ 12 reports false overlaps and overflows inside its own string and
# algorithm headers once they are inlined at -O2 and above; they stay
# warnings there instead of stopping the optimized build.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  target_compile_options(lumaro_options INTERFACE $<$<NOT:$<CONFIG:Debug>>:-Wno-error=restrict -Wno-error=stringop-overflow>)
endif()
if(LUMARO_SANITIZE)
  target_compile_options(lumaro_options INTERFACE
    -fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer)
  target_link_options(lumaro_options INTERFACE -fsanitize=address,undefined)
endif()

# Compile options shared by every target of the project.
add_library(lumaro_options INTERFACE)
target_compile_options(lumaro_options INTERFACE -Wall -Wextra -Werror)
if(LUMARO_SANITIZE)
  target_compile_options(lumaro_options INTERFACE
    -fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer)
  target_link_options(lumaro_options INTERFACE -fsanitize=address,undefined)
endif()

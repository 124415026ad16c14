# lumaro_add_module(<name> CODE <four characters> SOURCES <files...>
#                   [KITS <static libraries...>] [LIBS <libraries...>] [OUTPUT_DIR <dir>])
#
# Builds one plug-in module as <name>.LMT: the module's sources, the plug-in
# shell and the kits it names, with only the module entry points exported.
# Tests of the module go in <folder>/tests/ and are added when present.
function(lumaro_add_module name)
  cmake_parse_arguments(ARG "" "CODE;OUTPUT_DIR" "SOURCES;KITS;LIBS" ${ARGN})
  if(NOT ARG_CODE)
    message(FATAL_ERROR "lumaro_add_module(${name}): CODE is required")
  endif()
  string(LENGTH "${ARG_CODE}" code_length)
  if(NOT code_length EQUAL 4)
    message(FATAL_ERROR "lumaro_add_module(${name}): CODE must have four characters")
  endif()
  if(NOT ARG_OUTPUT_DIR)
    set(ARG_OUTPUT_DIR ${LUMARO_MODULE_DIR})
  endif()
  add_library(${name} MODULE ${ARG_SOURCES})
  set_target_properties(${name} PROPERTIES
    PREFIX "" SUFFIX ".LMT"
    LIBRARY_OUTPUT_DIRECTORY ${ARG_OUTPUT_DIR}
    CXX_VISIBILITY_PRESET hidden
    VISIBILITY_INLINES_HIDDEN ON)
  target_compile_definitions(${name} PRIVATE LUMARO_MODULE_CODE="${ARG_CODE}")
  target_link_libraries(${name} PRIVATE lumaro_shell ${ARG_KITS} ${ARG_LIBS} lumaro_options)
  target_link_options(${name} PRIVATE -Wl,--no-undefined)
  if(LUMARO_TESTS AND EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/tests/CMakeLists.txt)
    add_subdirectory(${CMAKE_CURRENT_SOURCE_DIR}/tests ${CMAKE_CURRENT_BINARY_DIR}/tests)
  endif()
endfunction()

# lumaro_add_test(<name> SOURCES <files...> [LIBS <libraries...>] [MODULES <module targets...>])
#
# A GoogleTest executable that runs against the stand-in host. The module
# targets it names are built first; LUMARO_MODULE_DIR tells the test where.
function(lumaro_add_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS;MODULES" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE lumaro_host_testing ${ARG_LIBS} GTest::gtest GTest::gmock GTest::gtest_main lumaro_options)
  target_compile_definitions(${name} PRIVATE LUMARO_MODULE_DIR="${LUMARO_MODULE_DIR}")
  if(ARG_MODULES)
    add_dependencies(${name} ${ARG_MODULES})
  endif()
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST
    PROPERTIES ENVIRONMENT "LUMARO_MODULE_DIR=${LUMARO_MODULE_DIR}")
endfunction()

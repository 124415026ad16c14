# How modules, kits, probes and tests are made. Every target of the tree goes
# through these functions or those of TargetDefaults.cmake.

# Unity builds: each target's sources are compiled a batch at a time, one
# translation unit per batch, so the headers they share are parsed once per
# batch instead of once per file. Every target made after this point gets it
# (modules, kits, host libraries, test binaries). Files of one target then
# share one translation unit: helpers with internal linkage (anonymous
# namespace, static) must have names unique within their target, and a helper
# two files need is one shared helper in a header, not two copies. A target
# that cannot follow that sets UNITY_BUILD OFF with a comment why. Sources
# with their own compile options are compiled alone (CMake leaves them out of
# the batches). -DLUMARO_UNITY_BUILD=OFF builds file by file, which is how a
# name clash across files is ruled out when one is suspected.
option(LUMARO_UNITY_BUILD "Compile each target's sources in batches" ON)
# Batches of 32 cost a quarter less compile time than batches of 8 (the
# shared headers and their template instances are compiled once per batch);
# larger ones gain little and make an edit recompile more.
set(LUMARO_UNITY_BATCH_SIZE 32 CACHE STRING "Sources per unity batch")
if(LUMARO_UNITY_BUILD)
  set(CMAKE_UNITY_BUILD ON)
  set(CMAKE_UNITY_BUILD_BATCH_SIZE ${LUMARO_UNITY_BATCH_SIZE})
  # g++ takes every file a batch includes for a header, and warns of each
  # test fixture (or any type) there whose base lives in that file's
  # anonymous namespace; within one translation unit that is sound.
  target_compile_options(lumaro_options INTERFACE -Wno-subobject-linkage)
endif()

# Targets whose files still clash in one batch, compiled file by file until
# the names are made unique (tools/unity-clashes lists the candidates; the
# build has the last word). A target leaves this list once its batches compile.
# None today.
set(LUMARO_UNITY_PENDING)

function(_lumaro_unity_opt_outs)
  foreach(target ${LUMARO_UNITY_PENDING})
    if(TARGET ${target})
      set_target_properties(${target} PROPERTIES UNITY_BUILD OFF)
    endif()
  endforeach()
endfunction()
cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL _lumaro_unity_opt_outs)

# lumaro_add_module(<name> CODE <four characters> [KITS <kits...>] [LIBS <libraries...>]
#                   [TEST_MODULES <modules...>] [TEST_LIBS <libraries...>])
#
# One module from its folder, modules/<name>/:
#   <lower-case name>_module.cpp  the dispatcher (ToolDispatch): the module's door
#   every other .cpp, subfolders included (tests/ excepted)
#                                 the engine, compiled once as <name>_engine for
#                                 the module and its tests; the resources are in it
#   tests/*.cpp                   the tests: one binary, <name>_test, that links the
#                                 engine and loads the module (and TEST_MODULES)
# The module is built as <name>.LMT exporting only its entry points. CODE is
# the tool code; the engine sees it as LUMARO_MODULE_CODE, and the module
# name as LUMARO_MODULE_NAME.
function(lumaro_add_module name)
  cmake_parse_arguments(ARG "" "CODE" "KITS;LIBS;TEST_MODULES;TEST_LIBS" ${ARGN})
  _lumaro_check_code(${name} "${ARG_CODE}")
  set(dir ${CMAKE_CURRENT_SOURCE_DIR})
  string(TOLOWER ${name} stem)
  set(dispatcher ${dir}/${stem}_module.cpp)
  if(NOT EXISTS ${dispatcher})
    message(FATAL_ERROR "lumaro_add_module(${name}): the dispatcher ${stem}_module.cpp is missing")
  endif()
  file(GLOB_RECURSE engine CONFIGURE_DEPENDS ${dir}/*.cpp)
  list(FILTER engine EXCLUDE REGEX "^${dir}/tests/")
  list(REMOVE_ITEM engine ${dispatcher})

  lumaro_add_library(${name}_engine OBJECT ${engine})
  target_include_directories(${name}_engine PUBLIC ${dir})
  target_compile_definitions(${name}_engine PUBLIC LUMARO_MODULE_CODE="${ARG_CODE}" LUMARO_MODULE_NAME="${name}")
  target_link_libraries(${name}_engine PUBLIC lumaro_shell ${ARG_KITS} ${ARG_LIBS})

  _lumaro_module_library(${name} ${dispatcher} ${name}_engine)

  file(GLOB tests CONFIGURE_DEPENDS ${dir}/tests/*.cpp)
  if(LUMARO_TESTS AND tests)
    lumaro_add_test(${name}_test SOURCES ${tests} LIBS ${name}_engine ${ARG_TEST_LIBS} MODULES ${name} ${ARG_TEST_MODULES})
  endif()
endfunction()

# lumaro_add_module_resources(<module> SCRIPT <script> OUTPUT <file> COMMENT <text>
#                             [OUTPUT_FLAG <flag>])
#
# A module's resources made at build time: SCRIPT (a Python file of the
# module's folder) writes OUTPUT, a C++ include, into the module's generated/
# folder, which <module>_engine sees on its include path and waits for. The
# script is given the file's path, after OUTPUT_FLAG when it takes one. It is
# made again when the script or the shared picture helpers change.
function(lumaro_add_module_resources name)
  cmake_parse_arguments(ARG "" "SCRIPT;OUTPUT;COMMENT;OUTPUT_FLAG" "" ${ARGN})
  set(generated ${CMAKE_CURRENT_BINARY_DIR}/generated)
  set(output ${generated}/${ARG_OUTPUT})
  set(script ${CMAKE_CURRENT_SOURCE_DIR}/${ARG_SCRIPT})
  add_custom_command(
    OUTPUT ${output}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${generated}
    COMMAND ${LUMARO_SYSTEM_PYTHON} ${script} ${ARG_OUTPUT_FLAG} ${output}
    DEPENDS ${script} ${PROJECT_SOURCE_DIR}/tools/resource_pictures.py
    COMMENT "${ARG_COMMENT}"
    VERBATIM)
  # One target an include, so that a module may make several.
  get_filename_component(stem ${ARG_OUTPUT} NAME_WE)
  add_custom_target(${name}_${stem} DEPENDS ${output})
  add_dependencies(${name}_engine ${name}_${stem})
  target_include_directories(${name}_engine PRIVATE ${generated})
endfunction()

# lumaro_add_probe(<name> CODE <four characters> SOURCES <files...> [KITS <kits...>] [LIBS <libraries...>]
#                  [BENCH])
#
# A module that exists only for the tests: built with them, into the modules
# folder, where the tests that name it load it. BENCH builds it for the
# benchmarks too, where one stands in for a module a bench needs.
function(lumaro_add_probe name)
  cmake_parse_arguments(ARG "BENCH" "CODE" "SOURCES;KITS;LIBS" ${ARGN})
  if(NOT LUMARO_TESTS AND NOT (ARG_BENCH AND LUMARO_BENCH))
    return()
  endif()
  _lumaro_check_code(${name} "${ARG_CODE}")
  lumaro_add_library(${name}_engine INTERFACE)
  target_compile_definitions(${name}_engine INTERFACE LUMARO_MODULE_CODE="${ARG_CODE}" LUMARO_MODULE_NAME="${name}")
  target_link_libraries(${name}_engine INTERFACE lumaro_shell ${ARG_KITS} ${ARG_LIBS})
  _lumaro_module_library(${name} "${ARG_SOURCES}" ${name}_engine)
  # Tests that load the probe see the headers beside its sources.
  _lumaro_folder_of_first(probe_dir ${ARG_SOURCES})
  set_target_properties(${name} PROPERTIES LUMARO_PROBE_DIR ${probe_dir})
endfunction()

# lumaro_add_kit(<name> [USES <libraries...>] [LIBS <private libraries...>]
#                [TEST_MODULES <modules...>] [TEST_LIBS <libraries...>])
#
# A kit is code compiled into several modules, kits/<name>/: include/<name>/
# its headers, src/ its sources, tests/ its tests (one binary, <name>_test).
function(lumaro_add_kit name)
  cmake_parse_arguments(ARG "" "" "USES;LIBS;TEST_MODULES;TEST_LIBS" ${ARGN})
  set(dir ${CMAKE_CURRENT_SOURCE_DIR})
  file(GLOB sources CONFIGURE_DEPENDS ${dir}/src/*.cpp)
  lumaro_add_library(${name} STATIC ${sources})
  # A kit is linked as an archive, from which each module takes only the
  # files it reaches; a batch would bring in files whose own needs the
  # module does not meet (the export door's CreateModuleFilter, say).
  set_target_properties(${name} PROPERTIES UNITY_BUILD OFF)
  target_include_directories(${name} PUBLIC ${dir}/include PRIVATE ${dir}/src)
  target_link_libraries(${name} PUBLIC lumaro_sdk ${ARG_USES} PRIVATE ${ARG_LIBS})
  file(GLOB tests CONFIGURE_DEPENDS ${dir}/tests/*.cpp)
  if(LUMARO_TESTS AND tests)
    lumaro_add_test(${name}_test SOURCES ${tests} LIBS ${name} ${ARG_TEST_LIBS} MODULES ${ARG_TEST_MODULES})
  endif()
endfunction()

# lumaro_add_test(<name> SOURCES <files...> [LIBS <libraries...>] [MODULES <module targets...>])
#
# A GoogleTest binary on the stand-in host, registered as one CTest entry
# (its cases run in one process; a failure prints GoogleTest's own report).
# The modules it names are built first. It sees LUMARO_MODULE_DIR (the built
# modules), LUMARO_SOURCE_DIR (the tree), LUMARO_TEST_DIR (the folder of its
# sources, with data/ beside them) and LUMARO_PYTHON (Debian's interpreter).
function(lumaro_add_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS;MODULES" ${ARGN})
  if(NOT LUMARO_TESTS)
    return()
  endif()
  lumaro_add_executable(${name} ${ARG_SOURCES})
  _lumaro_use_test_pch(${name})
  _lumaro_folder_of_first(test_dir ${ARG_SOURCES})
  target_include_directories(${name} PRIVATE ${test_dir})
  target_link_libraries(${name} PRIVATE lumaro_host_testing lumaro_dispatch_stub ${ARG_LIBS}
                        GTest::gtest GTest::gmock GTest::gtest_main)
  target_compile_definitions(${name} PRIVATE LUMARO_MODULE_DIR="${LUMARO_MODULE_DIR}"
    LUMARO_SOURCE_DIR="${PROJECT_SOURCE_DIR}" LUMARO_TEST_DIR="${test_dir}" LUMARO_PYTHON="${LUMARO_SYSTEM_PYTHON}")
  foreach(module ${ARG_MODULES})
    add_dependencies(${name} ${module})
    target_include_directories(${name} PRIVATE $<TARGET_PROPERTY:${module},LUMARO_PROBE_DIR>)
  endforeach()
  add_test(NAME ${name} COMMAND ${name} --gtest_brief=1)
  set_tests_properties(${name} PROPERTIES ENVIRONMENT "LUMARO_MODULE_DIR=${LUMARO_MODULE_DIR}")
endfunction()

# GoogleTest, GoogleMock and the standard headers most tests include, parsed
# once for every test binary. A shared precompiled header needs the options
# it was made with, so it is made by an executable under the same policy
# (position-independent executable code, visible symbols); -Winvalid-pch,
# which CMake adds, with -Werror stops a build that could not use it.
# -DCMAKE_DISABLE_PRECOMPILE_HEADERS=ON builds without it.
function(_lumaro_use_test_pch name)
  if(NOT TARGET lumaro_test_pch)
    set(stub ${PROJECT_BINARY_DIR}/lumaro_test_pch.cpp)
    file(CONFIGURE OUTPUT ${stub} CONTENT "// Makes the tests' precompiled header.\nint main() { return 0; }\n")
    lumaro_add_executable(lumaro_test_pch ${stub})
    target_link_libraries(lumaro_test_pch PRIVATE GTest::gtest GTest::gmock)
    target_precompile_headers(lumaro_test_pch PRIVATE <gtest/gtest.h> <gmock/gmock.h> ${LUMARO_STD_HEADERS}
                              <fstream> <sstream>)
  endif()
  target_precompile_headers(${name} REUSE_FROM lumaro_test_pch)
endfunction()

function(_lumaro_check_code name code)
  string(LENGTH "${code}" length)
  if(NOT length EQUAL 4)
    message(FATAL_ERROR "${name}: CODE must have four characters")
  endif()
endfunction()

function(_lumaro_module_library name sources engine)
  add_library(${name} MODULE ${sources})
  lumaro_target_defaults(${name})
  set_target_properties(${name} PROPERTIES PREFIX "" SUFFIX ".LMT" LIBRARY_OUTPUT_DIRECTORY ${LUMARO_MODULE_DIR})
  target_link_libraries(${name} PRIVATE ${engine})
  target_link_options(${name} PRIVATE -Wl,--no-undefined)
endfunction()

# The absolute folder of the first of the files.
function(_lumaro_folder_of_first out first)
  cmake_path(ABSOLUTE_PATH first BASE_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR} OUTPUT_VARIABLE path)
  cmake_path(GET path PARENT_PATH folder)
  set(${out} ${folder} PARENT_SCOPE)
endfunction()

# The build policy every target of the project gets: warnings, sanitizers and
# symbol visibility. Targets are made through the functions below (or the
# module and test functions in LumaroModule.cmake), never with a bare
# add_library or add_executable, so the policy is stated once.

option(LUMARO_WERROR "Treat warnings as errors (CI turns this on)" OFF)
option(LUMARO_SANITIZE "Build with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)

add_library(lumaro_options INTERFACE)
target_compile_options(lumaro_options INTERFACE -Wall -Wextra $<$<BOOL:${LUMARO_WERROR}>:-Werror>)
# Every file is compiled for threads: the host and several modules run
# threads, and libraries found by pkg-config (libsecret, glib) add -pthread
# to their users; one setting everywhere keeps the precompiled headers valid
# for all of them.
target_compile_options(lumaro_options INTERFACE -pthread)
target_link_options(lumaro_options INTERFACE -pthread)
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  # g++ 12's flow-based overflow checks misfire inside inlined libstdc++ code
  # at -O2 and above; the sanitizer build checks the same accesses at run time.
  target_compile_options(lumaro_options INTERFACE
    $<$<NOT:$<CONFIG:Debug>>:-Wno-array-bounds -Wno-stringop-overflow -Wno-stringop-overread -Wno-restrict>)
endif()
# Optimized builds keep only the code and data something refers to: every
# module links whole static kits of which it calls a part, and each page of
# the rest would still be mapped, relocated and, through the kernel's
# fault-around, made resident at each start.
target_compile_options(lumaro_options INTERFACE $<$<NOT:$<CONFIG:Debug>>:-ffunction-sections -fdata-sections>)
target_link_options(lumaro_options INTERFACE $<$<NOT:$<CONFIG:Debug>>:-Wl,--gc-sections>)
# mold links the large test programs several times faster than the default
# linker; it is used when installed.
find_program(LUMARO_MOLD mold)
if(LUMARO_MOLD)
  target_link_options(lumaro_options INTERFACE -fuse-ld=mold)
endif()
if(LUMARO_SANITIZE)
  # Line tables are all the sanitizers' reports need (-g1, after the build
  # type's -g); the rest of the debug information only costs compile time.
  #
  # Undefined behaviour stops the program at a trap instruction in place of a
  # call into the checker's runtime, which would need a source location and
  # type descriptors for every checked spot: that data, each piece guarded
  # by the address sanitizer as a global, was nearly all of every module's
  # data and nine tenths of the relocations each start of lumaro paid for
  # (a test runs it dozens of times), and a sixth of the compile time. The
  # address sanitizer reports the trap with its stack and source line
  # (handle_sigill, see sanitizer_defaults.cpp). The dynamic-type check
  # cannot trap, so it is left out.
  #
  # The build stays unoptimized: at -O1 the sanitized compile took twice the
  # CPU (test files near four times), while the command-line tests, most of
  # the suite, ran only a tenth faster.
  target_compile_options(lumaro_options INTERFACE
    -fsanitize=address,undefined -fno-sanitize=vptr -fsanitize-undefined-trap-on-error -fno-omit-frame-pointer
    -g1)
  target_link_options(lumaro_options INTERFACE -fsanitize=address)
endif()

# lumaro_target_defaults(<target> [VISIBLE])
#
# The policy for one target. Code that ends up inside modules hides its
# symbols, so that each module exports only its entry points; VISIBLE keeps
# them for the shared libraries the host and modules link against.
function(lumaro_target_defaults target)
  cmake_parse_arguments(ARG "VISIBLE" "" "" ${ARGN})
  get_target_property(kind ${target} TYPE)
  if(kind STREQUAL "INTERFACE_LIBRARY")
    return()
  endif()
  target_link_libraries(${target} PRIVATE lumaro_options)
  if(kind MATCHES "^(SHARED|MODULE)_LIBRARY$")
    # A library's calls of its own exported functions are bound when it is
    # linked, not looked up through every library loaded before it at each
    # start (nothing replaces them: the host loads no library over another).
    target_link_options(${target} PRIVATE -Wl,-Bsymbolic-functions)
  endif()
  if(NOT ARG_VISIBLE)
    set_target_properties(${target} PROPERTIES CXX_VISIBILITY_PRESET hidden VISIBILITY_INLINES_HIDDEN ON)
  endif()
  _lumaro_use_library_pch(${target} "${ARG_VISIBLE}")
endfunction()

# The standard headers nearly every file includes (they are most of what a
# file's compiler parses) are parsed once a build for all libraries of one
# kind, which share the options a precompiled header needs: one header for
# the code with hidden symbols (kits, engines, modules), one for the visible
# libraries. The compiler does not check the symbol visibility a header was
# made with, so the two kinds never share one. Executables have none (the
# tests have their own, see LumaroTargets.cmake).
set(LUMARO_STD_HEADERS <algorithm> <array> <cmath> <cstdint> <cstdio> <cstdlib> <cstring> <filesystem>
    <functional> <map> <memory> <optional> <set> <span> <string> <string_view> <unordered_map> <utility> <vector>)

function(_lumaro_use_library_pch target visible)
  get_target_property(kind ${target} TYPE)
  if(NOT kind MATCHES "^(STATIC|SHARED|OBJECT|MODULE)_LIBRARY$" OR target MATCHES "^lumaro_pch_")
    return()
  endif()
  if(visible)
    target_precompile_headers(${target} REUSE_FROM lumaro_pch_visible)
  else()
    target_precompile_headers(${target} REUSE_FROM lumaro_pch_hidden)
  endif()
endfunction()

# lumaro_add_library(<name> STATIC|SHARED|OBJECT|INTERFACE [VISIBLE] <sources...>)
#
# A library of the project under the shared policy.
function(lumaro_add_library name kind)
  cmake_parse_arguments(ARG "VISIBLE" "" "" ${ARGN})
  add_library(${name} ${kind} ${ARG_UNPARSED_ARGUMENTS})
  if(ARG_VISIBLE)
    lumaro_target_defaults(${name} VISIBLE)
  else()
    lumaro_target_defaults(${name})
  endif()
endfunction()

# lumaro_add_executable(<name> <sources...>)
function(lumaro_add_executable name)
  add_executable(${name} ${ARGN})
  lumaro_target_defaults(${name} VISIBLE)
  if(LUMARO_SANITIZE)
    target_sources(${name} PRIVATE ${PROJECT_SOURCE_DIR}/cmake/sanitizer_defaults.cpp)
    # The sanitizers' data holds a pointer for every checked spot; in a
    # position-independent program each one is relocated at every start,
    # which the command-line tests pay for on each of their runs.
    target_link_options(${name} PRIVATE -no-pie)
  endif()
endfunction()

# The two makers of the libraries' precompiled headers.
file(CONFIGURE OUTPUT ${PROJECT_BINARY_DIR}/lumaro_pch.cpp CONTENT "// Makes a precompiled header.\n")
lumaro_add_library(lumaro_pch_hidden OBJECT ${PROJECT_BINARY_DIR}/lumaro_pch.cpp)
lumaro_add_library(lumaro_pch_visible OBJECT VISIBLE ${PROJECT_BINARY_DIR}/lumaro_pch.cpp)
foreach(holder lumaro_pch_hidden lumaro_pch_visible)
  target_precompile_headers(${holder} PRIVATE ${LUMARO_STD_HEADERS})
endforeach()

# The outside libraries, found once for the whole tree (Debian's -dev packages
# that tools/install-deps.sh installs).
find_package(PkgConfig REQUIRED)
find_package(ZLIB REQUIRED GLOBAL)
find_package(PNG REQUIRED GLOBAL)
find_package(JPEG REQUIRED GLOBAL)
find_package(TIFF REQUIRED GLOBAL)
find_package(GIF REQUIRED GLOBAL)
find_package(nlohmann_json 3 REQUIRED GLOBAL)
# The document file's fast reader (libsimdjson-dev); nlohmann's json writes it.
find_package(simdjson 3 REQUIRED GLOBAL)
# HMAC and random bytes for the sharing server link's token proof (libssl-dev).
find_package(OpenSSL 3 REQUIRED COMPONENTS Crypto GLOBAL)
# The web-service requests of the sharing client, HTTPS with the system's
# certificate checks (libcurl4-openssl-dev).
find_package(CURL 7.85 REQUIRED GLOBAL)
pkg_check_modules(CAIRO REQUIRED IMPORTED_TARGET GLOBAL cairo)
pkg_check_modules(FREETYPE REQUIRED IMPORTED_TARGET GLOBAL freetype2)
pkg_check_modules(FONTCONFIG REQUIRED IMPORTED_TARGET GLOBAL fontconfig)
# libxcrypt: the salted hashes of layer passwords.
pkg_check_modules(LIBCRYPT REQUIRED IMPORTED_TARGET GLOBAL libcrypt)
# Whole-buffer deflate with near-optimal parsing for PDF streams (libdeflate-dev).
pkg_check_modules(LIBDEFLATE REQUIRED IMPORTED_TARGET GLOBAL libdeflate)
# Clipping of polygons for the path-combining host tool (libpolyclipping-dev).
find_library(POLYCLIPPING_LIBRARY polyclipping REQUIRED)
# Word breaks for hyphenated paragraphs, from the system's pattern dictionaries.
find_library(HYPHEN_LIBRARY hyphen REQUIRED)
find_path(HYPHEN_INCLUDE_DIR hyphen.h REQUIRED)
# Douglas-Peucker thinning of imported polylines (libboost-dev, headers only).
find_package(Boost 1.74 REQUIRED GLOBAL)
# Build-time generators and test helpers run on Debian's interpreter, which
# sees Debian's python3-* packages.
find_program(LUMARO_SYSTEM_PYTHON python3 PATHS /usr/bin NO_DEFAULT_PATH REQUIRED)
if(LUMARO_TESTS)
  find_package(GTest REQUIRED GLOBAL)
endif()
if(LUMARO_BENCH)
  find_package(benchmark REQUIRED GLOBAL)
endif()

# expat and zlib for the importer in the Windows release, statically linked
# into wendrel-bgl.exe:
#   zlib   Debian's build for MinGW (libz-mingw-w64-dev), its static library;
#   expat  built here from Debian's source package, fetched once into the
#          build tree by `apt-get source expat`, which checks the files
#          against the archive's signed index. WT_EXPAT_SOURCE may name an
#          unpacked source instead (the folder holding lib/xmlparse.c).
# Either missing: a configure error that says what to install.

find_library(WT_MINGW_ZLIB NAMES libz.a)
find_path(WT_MINGW_ZLIB_INCLUDE zlib.h)
if(NOT WT_MINGW_ZLIB OR NOT WT_MINGW_ZLIB_INCLUDE)
  message(FATAL_ERROR "zlib for MinGW is missing: run scripts/install-deps.sh package (libz-mingw-w64-dev)")
endif()
add_library(ZLIB::ZLIB STATIC IMPORTED GLOBAL)
set_target_properties(ZLIB::ZLIB PROPERTIES IMPORTED_LOCATION "${WT_MINGW_ZLIB}"
                                            INTERFACE_INCLUDE_DIRECTORIES "${WT_MINGW_ZLIB_INCLUDE}")

set(WT_EXPAT_SOURCE "" CACHE PATH "expat's unpacked source (the folder holding lib/xmlparse.c); empty: apt-get source expat into the build tree")
set(expat_source "${WT_EXPAT_SOURCE}")
if(NOT expat_source)
  set(fetched "${CMAKE_BINARY_DIR}/_deps/expat-debian")
  file(GLOB expat_source LIST_DIRECTORIES true "${fetched}/expat-*/expat")
  if(NOT expat_source)
    find_program(WT_APT_GET apt-get)
    if(NOT WT_APT_GET)
      message(FATAL_ERROR "expat's source comes from Debian's archive (apt-get source expat) and there is no apt-get: "
                          "give an unpacked expat source with -DWT_EXPAT_SOURCE=DIR")
    endif()
    message(STATUS "expat for Windows: apt-get source expat into ${fetched}")
    file(REMOVE_RECURSE "${fetched}")
    file(MAKE_DIRECTORY "${fetched}")
    execute_process(COMMAND "${WT_APT_GET}" source -q expat WORKING_DIRECTORY "${fetched}"
      RESULT_VARIABLE failed OUTPUT_VARIABLE said ERROR_VARIABLE said)
    file(GLOB expat_source LIST_DIRECTORIES true "${fetched}/expat-*/expat")
    if(failed OR NOT expat_source)
      message(FATAL_ERROR "apt-get source expat failed in ${fetched}:\n${said}\n"
                          "run scripts/install-deps.sh package (it adds the archive's deb-src entry), or give an "
                          "unpacked expat source with -DWT_EXPAT_SOURCE=DIR")
    endif()
  endif()
endif()
if(NOT EXISTS "${expat_source}/lib/xmlparse.c" OR NOT EXISTS "${expat_source}/lib/expat.h")
  message(FATAL_ERROR "${expat_source} holds no expat source (lib/xmlparse.c)")
endif()
set(WT_EXPAT_LICENSE "${expat_source}/COPYING")

# The library's three sources (the tokenizer includes its other parts) with
# the settings its own build would choose for Windows: parameter entities and
# namespaces, entropy from rand_s.
enable_language(C)
add_library(wendrel_expat STATIC "${expat_source}/lib/xmlparse.c" "${expat_source}/lib/xmlrole.c"
                                 "${expat_source}/lib/xmltok.c")
configure_file("${CMAKE_SOURCE_DIR}/cmake/windows_expat/expat_config.h" "${CMAKE_BINARY_DIR}/expat-config/expat_config.h" COPYONLY)
target_include_directories(wendrel_expat PRIVATE "${CMAKE_BINARY_DIR}/expat-config")
target_include_directories(wendrel_expat SYSTEM PUBLIC "${expat_source}/lib")
target_compile_definitions(wendrel_expat PUBLIC XML_STATIC)
target_compile_options(wendrel_expat PRIVATE -w)
add_library(EXPAT::EXPAT ALIAS wendrel_expat)

# The release package, made by cpack in the Windows build tree:
#   packages/wendrel-traffic-VERSION-win32.zip   the stripped plug-in and tools,
#       the Windows quick start as README.html, the users' docs as HTML pages,
#       the example schedule and its compiled world, expat's licence,
#       SHA256SUMS.txt over all of them
#   packages/wendrel-traffic-VERSION-source.tar.gz   the files git tracks
# each with a .sha256 beside it. scripts/package.sh builds both.

set(WT_EXAMPLE_WORLD "" CACHE PATH
  "The compiled example world (a folder holding database/) that the release package ships: BUILD/example of a native build")
find_program(WT_CMARK_GFM cmark-gfm)

install(TARGETS wendrel_traffic wendrel-sim wendrel-bgl
  RUNTIME DESTINATION .
  LIBRARY DESTINATION .
  ARCHIVE DESTINATION lib EXCLUDE_FROM_ALL)

if(WT_EXAMPLE_WORLD)
  install(DIRECTORY "${WT_EXAMPLE_WORLD}/database" DESTINATION example)
endif()

# Last: the pages, the schedule and the checksums of everything installed.
install(CODE "
  if(NOT EXISTS \"${WT_EXAMPLE_WORLD}/database/traffic.bgl\" OR NOT EXISTS \"${WT_EXAMPLE_WORLD}/database/taxipark.bgl\")
    message(FATAL_ERROR \"the release needs the compiled example world: configure with -DWT_EXAMPLE_WORLD=NATIVE_BUILD/example after building that tree (WT_EXAMPLE_WORLD is '${WT_EXAMPLE_WORLD}')\")
  endif()
  if(NOT EXISTS \"${WT_CMARK_GFM}\")
    message(FATAL_ERROR \"the release's pages need cmark-gfm (scripts/install-deps.sh test installs it)\")
  endif()
  execute_process(COMMAND \"${CMAKE_COMMAND}\"
      -DCMARK=${WT_CMARK_GFM} -DSOURCE=${CMAKE_SOURCE_DIR} -DVERSION=${PROJECT_VERSION}
      -DEXPAT_LICENSE=${WT_EXPAT_LICENSE}
      \"-DOUT=\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}\"
      -P \"${CMAKE_SOURCE_DIR}/cmake/release/finish_release.cmake\"
    COMMAND_ERROR_IS_FATAL ANY)
")

set(CPACK_PACKAGE_NAME "wendrel-traffic")
set(CPACK_PACKAGE_VENDOR "wendrel-traffic")
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Scheduled AI traffic plug-in for the flight simulator, with its data tools")
set(CPACK_PACKAGE_FILE_NAME "wendrel-traffic-${PROJECT_VERSION}-win32")
set(CPACK_SOURCE_PACKAGE_FILE_NAME "wendrel-traffic-${PROJECT_VERSION}-source")
set(CPACK_GENERATOR ZIP)
set(CPACK_SOURCE_GENERATOR TGZ)
set(CPACK_STRIP_FILES TRUE)
set(CPACK_PACKAGE_CHECKSUM SHA256)
set(CPACK_OUTPUT_FILE_PREFIX "${CMAKE_BINARY_DIR}/packages")
# The source package is staged from git's list of files when cpack runs
# (cpack_project_config.cmake.in); without git, from the source folder less
# its build trees.
string(REGEX REPLACE "([][+.*()^$?|\\\\])" "\\\\\\1" WT_SOURCE_REGEX "${CMAKE_SOURCE_DIR}")
set(CPACK_SOURCE_IGNORE_FILES
  "^${WT_SOURCE_REGEX}/build/" "^${WT_SOURCE_REGEX}/build-[^/]*/" "^${WT_SOURCE_REGEX}/\\\\.git/"
  "^${WT_SOURCE_REGEX}/\\\\.git$" "^${WT_SOURCE_REGEX}/\\\\.cache/")
find_package(Git QUIET)
configure_file("${CMAKE_SOURCE_DIR}/cmake/release/cpack_project_config.cmake.in"
  "${CMAKE_BINARY_DIR}/cpack_project_config.cmake" @ONLY)
set(CPACK_PROJECT_CONFIG_FILE "${CMAKE_BINARY_DIR}/cpack_project_config.cmake")
include(CPack)

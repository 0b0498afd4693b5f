# The Windows release, built by the cross build only: wendrel-bgl.exe beside
# the plug-in and wendrel-sim.exe, a version resource in each of the three,
# and the release package (release/package.cmake).

# wendrel-bgl.exe imports as the Linux tool does: expat and zlib built in.
include("${CMAKE_SOURCE_DIR}/cmake/windows_libraries.cmake")
include("${CMAKE_SOURCE_DIR}/cmake/windows_tools.cmake")
# Like the plug-in: no runtime DLL beyond those every Windows has.
target_link_options(wendrel-bgl PRIVATE -static)

# One version, the project's, in the properties of every file of the release.
include("${CMAKE_SOURCE_DIR}/cmake/version_resource.cmake")
wt_add_version_resource(wendrel_traffic "wendrel-traffic: scheduled AI traffic plug-in for the flight simulator")
wt_add_version_resource(wendrel-sim "wendrel-sim: simulated host that runs the wendrel-traffic plug-in")
wt_add_version_resource(wendrel-bgl "wendrel-bgl: compile, dump, check and import wendrel-traffic data files")
# No link time in the headers: the same source builds the same bytes, so a
# release can be rebuilt and checked against its checksums.
foreach(target wendrel_traffic wendrel-sim wendrel-bgl)
  target_link_options(${target} PRIVATE -Wl,--no-insert-timestamp)
endforeach()

include("${CMAKE_SOURCE_DIR}/cmake/release/package.cmake")

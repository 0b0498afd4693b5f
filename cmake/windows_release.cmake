# The Windows release, built by the cross build only: wendrel-bgl.exe beside
# the plug-in and wendrel-sim.exe, a version resource in each of the three,
# and the release package (release_package.cmake).

# The tools use header-only libraries of the build machine; the cross build
# sees them through WT_HOST_HEADERS, never the rest of /usr/include.
if(NOT TARGET nlohmann_json::nlohmann_json)
  add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED GLOBAL)
  set_target_properties(nlohmann_json::nlohmann_json PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "${WT_HOST_HEADERS}")
endif()
add_subdirectory(tools)
target_include_directories(wendrel_bgl_lib PUBLIC "${WT_HOST_HEADERS}")
# Like the plug-in: no runtime DLL beyond those every Windows has.
target_link_options(wendrel-bgl PRIVATE -static)


# The tools in the cross build. They use header-only libraries of the build
# machine, seen through WT_HOST_HEADERS, never the rest of /usr/include.
if(NOT TARGET nlohmann_json::nlohmann_json)
  add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED GLOBAL)
  set_target_properties(nlohmann_json::nlohmann_json PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "${WT_HOST_HEADERS}")
endif()
if(NOT TARGET fmt::fmt)
  add_library(fmt::fmt INTERFACE IMPORTED GLOBAL)
  set_target_properties(fmt::fmt PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "${WT_HOST_HEADERS}"
                                            INTERFACE_COMPILE_DEFINITIONS FMT_HEADER_ONLY=1)
endif()
add_subdirectory(tools)
target_include_directories(wendrel_bgl_lib SYSTEM PUBLIC "${WT_HOST_HEADERS}")

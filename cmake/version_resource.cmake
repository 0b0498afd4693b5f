# wt_add_version_resource(TARGET "DESCRIPTION"): a Windows version resource
# (VERSIONINFO) in the target's file, generated from the project's version
# (the top CMakeLists.txt) and compiled with the toolchain's windres.
set(WT_PRODUCT_NAME "wendrel-traffic")

function(wt_add_version_resource target description)
  get_target_property(type ${target} TYPE)
  if(type STREQUAL "SHARED_LIBRARY")
    set(WT_RC_FILE_TYPE VFT_DLL)
  else()
    set(WT_RC_FILE_TYPE VFT_APP)
  endif()
  get_target_property(output_name ${target} OUTPUT_NAME)
  if(NOT output_name)
    set(output_name ${target})
  endif()
  get_target_property(prefix ${target} PREFIX)
  if(NOT prefix)
    set(prefix "")
  endif()
  if(type STREQUAL "SHARED_LIBRARY")
    set(suffix "${CMAKE_SHARED_LIBRARY_SUFFIX}")
  else()
    set(suffix "${CMAKE_EXECUTABLE_SUFFIX}")
  endif()
  set(WT_RC_FILE_NAME "${prefix}${output_name}${suffix}")
  set(WT_RC_INTERNAL_NAME "${output_name}")
  set(WT_RC_PRODUCT "${WT_PRODUCT_NAME}")
  set(WT_RC_DESCRIPTION "${description}")
  # FILEVERSION wants four numbers: major, minor, patch, tweak.
  set(numbers ${PROJECT_VERSION_MAJOR} ${PROJECT_VERSION_MINOR} ${PROJECT_VERSION_PATCH} ${PROJECT_VERSION_TWEAK})
  list(TRANSFORM numbers REPLACE "^$" "0")
  list(LENGTH numbers count)
  while(count LESS 4)
    list(APPEND numbers 0)
    math(EXPR count "${count} + 1")
  endwhile()
  list(JOIN numbers "," WT_RC_VERSION_COMMAS)

  set(rc "${CMAKE_BINARY_DIR}/generated/${target}_version.rc")
  set(object "${CMAKE_BINARY_DIR}/generated/${target}_version.res.obj")
  configure_file("${CMAKE_SOURCE_DIR}/cmake/version_resource.rc.in" "${rc}" @ONLY)
  # Compiled on its own rather than as an RC source of the target, so none
  # of the C++ compile options reach windres, and linked in as an object.
  add_custom_command(
    OUTPUT "${object}"
    COMMAND ${CMAKE_RC_COMPILER} --target=pe-i386 -O coff -i "${rc}" -o "${object}"
    DEPENDS "${rc}"
    COMMENT "Compiling the version resource of ${WT_RC_FILE_NAME}"
    VERBATIM)
  add_custom_target(${target}_version_resource DEPENDS "${object}")
  add_dependencies(${target} ${target}_version_resource)
  target_link_libraries(${target} PRIVATE "${object}")
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS "${object}")
endfunction()

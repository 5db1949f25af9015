# SPDX-License-Identifier: GPL-3.0-or-later
# Each library publishes only its own folder of headers. The sources include
# headers by their path from the top of the tree ("game/Board.h"), so a
# library's include folder is a small tree in the build folder that holds one
# link, <build>/include/<target>/<folder> -> <source>/<folder>: whoever links
# the library sees that folder and no other.

# dorvane_publish_headers(<target> <folder>...)
function(dorvane_publish_headers target)
  set(root ${CMAKE_BINARY_DIR}/include/${target})
  foreach(folder IN LISTS ARGN)
    get_filename_component(parent ${root}/${folder} DIRECTORY)
    file(MAKE_DIRECTORY ${parent})
    file(CREATE_LINK ${PROJECT_SOURCE_DIR}/${folder} ${root}/${folder} SYMBOLIC)
  endforeach()
  get_target_property(type ${target} TYPE)
  if(type STREQUAL "INTERFACE_LIBRARY")
    target_include_directories(${target} INTERFACE ${root})
  elseif(type MATCHES "LIBRARY$")
    target_include_directories(${target} PUBLIC ${root})
  else()
    target_include_directories(${target} PRIVATE ${root})
  endif()
endfunction()

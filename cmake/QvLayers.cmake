# The program is built from layered libraries. A header is included by its path below src/
# ("data/barmodel.h"), but no library has src/ on its include path: each one publishes a
# staging folder of its own in the build tree that links to its own headers only. A library
# therefore sees its own headers and those of the libraries it links, and nothing else, so an
# include of a higher layer does not compile.

# qv_publish_headers(<target> [<subfolder>...]): stages the headers of the current source
# folder, and of the named subfolders that belong to the same library, under their path below
# the source root (src/ or sim/), and makes the staging folder the target's public include
# directory.
function(qv_publish_headers target)
  set(stage "${CMAKE_BINARY_DIR}/include/${target}")
  file(RELATIVE_PATH below_src "${PROJECT_SOURCE_DIR}/src" "${CMAKE_CURRENT_SOURCE_DIR}")
  if(below_src MATCHES "^\\.\\.")
    file(RELATIVE_PATH below_src "${PROJECT_SOURCE_DIR}/sim" "${CMAKE_CURRENT_SOURCE_DIR}")
  endif()
  file(REMOVE_RECURSE "${stage}")
  foreach(folder "." ${ARGN})
    file(GLOB headers CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/${folder}/*.h")
    foreach(header ${headers})
      get_filename_component(name "${header}" NAME)
      set(link "${stage}/${below_src}/${folder}/${name}")
      cmake_path(NORMAL_PATH link)
      get_filename_component(link_folder "${link}" DIRECTORY)
      file(MAKE_DIRECTORY "${link_folder}")
      file(CREATE_LINK "${header}" "${link}" SYMBOLIC)
    endforeach()
  endforeach()
  target_include_directories(${target} PUBLIC "${stage}")
endfunction()

# The layers' include surfaces. The repository root is no include directory: each library offers
# a directory of its own in the build tree that links to its headers alone, so a file reaches only
# the headers of the libraries its target links. platform/'s surface holds its portable headers,
# not those of the backends below it (sdl/, win32/, offscreen/, ttf/); each backend offers its own.
# simd/, the compute kernels, links no library of ours and so sees none of their headers.
set(QUORVANE_SURFACES ${CMAKE_BINARY_DIR}/include)

# Gives `target` the surface of the source directory `dir`: the whole directory, or with
# HEADERS_ONLY the headers directly in it and nothing below.
function(quorvane_surface target dir)
  cmake_parse_arguments(arg "HEADERS_ONLY" "" "" ${ARGN})
  string(REPLACE "/" "_" name ${dir})
  set(surface ${QUORVANE_SURFACES}/${name})
  # Links only: removing them never touches the sources they point to.
  file(REMOVE_RECURSE ${surface})
  if(arg_HEADERS_ONLY)
    file(MAKE_DIRECTORY ${surface}/${dir})
    file(GLOB headers CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/${dir}/*.h)
    foreach(header ${headers})
      get_filename_component(file ${header} NAME)
      file(CREATE_LINK ${header} ${surface}/${dir}/${file} SYMBOLIC)
    endforeach()
  else()
    get_filename_component(parent ${surface}/${dir} DIRECTORY)
    file(MAKE_DIRECTORY ${parent})
    file(CREATE_LINK ${PROJECT_SOURCE_DIR}/${dir} ${surface}/${dir} SYMBOLIC)
  endif()
  target_include_directories(${target} PUBLIC ${surface})
endfunction()

# An interface library whose include directory shadows the system headers matching `globs`
# (relative to the compiler's own search path) with ones that stop the build, naming `who` may
# include them.
function(quorvane_shadow_headers target who)
  set(shadow ${QUORVANE_SURFACES}/${target})
  file(MAKE_DIRECTORY ${shadow})
  foreach(root ${CMAKE_CXX_IMPLICIT_INCLUDE_DIRECTORIES})
    set(found "")
    foreach(glob ${ARGN})
      file(GLOB_RECURSE matched RELATIVE ${root} ${root}/${glob})
      list(APPEND found ${matched})
    endforeach()
    foreach(header ${found})
      file(CONFIGURE OUTPUT ${shadow}/${header}
           CONTENT "#error \"only ${who} includes ${header}\"\n" @ONLY)
    endforeach()
  endforeach()
  add_library(${target} INTERFACE)
  target_include_directories(${target} INTERFACE ${shadow})
endfunction()

# SDL, X11 and FreeType headers that the compiler finds on its own search path, whatever the
# include directories say. For the portable layers each is shadowed by one that stops the build.
quorvane_shadow_headers(quorvane_backend_only "a backend" SDL2/*.h X11/*.h freetype2/*.h ft2build.h)
# The X11 backends' layers, which talk to Xlib but never SDL: SDL's headers alone are shadowed.
quorvane_shadow_headers(quorvane_no_sdl "the SDL backend" SDL2/*.h)

# A portable layer: its own surface, and none of the backends' system headers.
function(quorvane_layer target dir)
  quorvane_surface(${target} ${dir} ${ARGN})
  target_link_libraries(${target} PRIVATE quorvane_backend_only)
endfunction()

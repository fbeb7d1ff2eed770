# The layers' include surfaces. The repository root is no include directory: each library offers
# a directory of its own in the build tree that links to its headers alone, so a file reaches only
# the headers of the libraries its target links. platform/ has a room per audience, each with a
# surface of its own: framework/ for the program's layers, contract/ for the backends below it
# (sdl/, x11/, locker/, linux/, win32/, offscreen/, ttf/), each of which offers its own as well.
# simd/, the compute kernels, links no library of ours and so sees none of their headers.
set(QUORVANE_SURFACES ${CMAKE_BINARY_DIR}/include)

# Gives `target` the surface of the source directory `dir`. With PRIVATE only the target's own
# sources see it, not those that link the target.
function(quorvane_surface target dir)
  cmake_parse_arguments(arg "PRIVATE" "" "" ${ARGN})
  string(REPLACE "/" "_" name ${dir})
  set(surface ${QUORVANE_SURFACES}/${name})
  # A link only: removing it never touches the sources it points to.
  file(REMOVE_RECURSE ${surface})
  get_filename_component(parent ${surface}/${dir} DIRECTORY)
  file(MAKE_DIRECTORY ${parent})
  file(CREATE_LINK ${PROJECT_SOURCE_DIR}/${dir} ${surface}/${dir} SYMBOLIC)
  if(arg_PRIVATE)
    target_include_directories(${target} PRIVATE ${surface})
  else()
    target_include_directories(${target} PUBLIC ${surface})
  endif()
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

# The layers' include surfaces. The repository root is no include directory: each library offers
# a directory of its own in the build tree that links to its headers alone, so a file reaches only
# the headers of the libraries its target links. platform/ has a room per audience, each with a
# surface of its own: framework/ for the program's layers, and framework/backend/, what the
# framework asks of a backend, for the framework's own sources and the backends below it; then
# contract/, the backends' shared kit, and posix/ and picture/, the system's and the picture's
# rooms, which sdl/, x11/, locker/, linux/, win32/, offscreen/ and ttf/ use, each of which offers
# its own surface as well. simd/, the compute kernels, links no library of ours and so sees none of
# their headers.
set(QUORVANE_SURFACES ${CMAKE_BINARY_DIR}/include)

# Gives `target` the surface of the source directory `dir`. With PRIVATE only the target's own
# sources see it, not those that link the target. EXCLUDE names folders in `dir` that the surface
# leaves out: a room's private folder, which has a surface of its own.
function(quorvane_surface target dir)
  cmake_parse_arguments(arg "PRIVATE" "" "EXCLUDE" ${ARGN})
  string(REPLACE "/" "_" name ${dir})
  set(surface ${QUORVANE_SURFACES}/${name})
  # Links only: removing them never touches the sources they point to.
  file(REMOVE_RECURSE ${surface})
  get_filename_component(parent ${surface}/${dir} DIRECTORY)
  file(MAKE_DIRECTORY ${parent})
  if(arg_EXCLUDE)
    # A folder with a link for each entry but those left out; a file added later reconfigures.
    file(MAKE_DIRECTORY ${surface}/${dir})
    file(GLOB entries CONFIGURE_DEPENDS LIST_DIRECTORIES true RELATIVE ${PROJECT_SOURCE_DIR}/${dir}
         ${PROJECT_SOURCE_DIR}/${dir}/*)
    foreach(entry ${entries})
      if(NOT entry IN_LIST arg_EXCLUDE)
        file(CREATE_LINK ${PROJECT_SOURCE_DIR}/${dir}/${entry} ${surface}/${dir}/${entry} SYMBOLIC)
      endif()
    endforeach()
  else()
    file(CREATE_LINK ${PROJECT_SOURCE_DIR}/${dir} ${surface}/${dir} SYMBOLIC)
  endif()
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

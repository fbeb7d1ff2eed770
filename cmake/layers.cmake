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

# SDL, X11 and FreeType headers that the compiler finds on its own search path, whatever the
# include directories say. For the portable layers each is shadowed by one that stops the build.
set(backend_only ${QUORVANE_SURFACES}/backend_only)
file(MAKE_DIRECTORY ${backend_only})
foreach(root ${CMAKE_CXX_IMPLICIT_INCLUDE_DIRECTORIES})
  file(GLOB_RECURSE found RELATIVE ${root} ${root}/SDL2/*.h ${root}/X11/*.h ${root}/freetype2/*.h)
  file(GLOB entry RELATIVE ${root} ${root}/ft2build.h)
  foreach(header ${found} ${entry})
    file(CONFIGURE OUTPUT ${backend_only}/${header}
         CONTENT "#error \"only a backend includes ${header}\"\n" @ONLY)
  endforeach()
endforeach()
add_library(quorvane_backend_only INTERFACE)
target_include_directories(quorvane_backend_only INTERFACE ${backend_only})

# The X11 backends' layers, which talk to Xlib but never SDL: SDL's headers alone are shadowed.
set(no_sdl ${QUORVANE_SURFACES}/no_sdl)
file(MAKE_DIRECTORY ${no_sdl})
foreach(root ${CMAKE_CXX_IMPLICIT_INCLUDE_DIRECTORIES})
  file(GLOB_RECURSE found RELATIVE ${root} ${root}/SDL2/*.h)
  foreach(header ${found})
    file(CONFIGURE OUTPUT ${no_sdl}/${header}
         CONTENT "#error \"only the SDL backend includes ${header}\"\n" @ONLY)
  endforeach()
endforeach()
add_library(quorvane_no_sdl INTERFACE)
target_include_directories(quorvane_no_sdl INTERFACE ${no_sdl})

# A portable layer: its own surface, and none of the backends' system headers.
function(quorvane_layer target dir)
  quorvane_surface(${target} ${dir} ${ARGN})
  target_link_libraries(${target} PRIVATE quorvane_backend_only)
endfunction()

# Every outside library comes from Debian's packages (see scripts/setup).
find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)
find_package(SDL2 REQUIRED)
set(OpenGL_GL_PREFERENCE GLVND)
find_package(OpenGL REQUIRED)
find_package(LibLZMA REQUIRED)
find_package(Freetype REQUIRED)
find_package(GTest REQUIRED)
find_package(benchmark REQUIRED)
pkg_check_modules(TINYXML REQUIRED IMPORTED_TARGET tinyxml)
pkg_check_modules(VORBIS REQUIRED IMPORTED_TARGET vorbisfile vorbisenc vorbis ogg)

# DevIL ships no CMake or pkg-config file that names ILU reliably: find it by hand.
find_path(DEVIL_INCLUDE_DIR IL/il.h REQUIRED)
find_library(DEVIL_IL_LIBRARY NAMES IL REQUIRED)
find_library(DEVIL_ILU_LIBRARY NAMES ILU REQUIRED)
add_library(DevIL::IL UNKNOWN IMPORTED)
set_target_properties(DevIL::IL PROPERTIES IMPORTED_LOCATION ${DEVIL_IL_LIBRARY}
  INTERFACE_INCLUDE_DIRECTORIES ${DEVIL_INCLUDE_DIR})
add_library(DevIL::ILU UNKNOWN IMPORTED)
set_target_properties(DevIL::ILU PROPERTIES IMPORTED_LOCATION ${DEVIL_ILU_LIBRARY}
  INTERFACE_LINK_LIBRARIES DevIL::IL)

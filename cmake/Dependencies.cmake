# Debian packages the build uses (scripts/install-deps installs them).
find_package(PkgConfig REQUIRED)
find_package(nlohmann_json 3 REQUIRED)
find_package(pugixml REQUIRED)
find_package(CURL REQUIRED)
find_package(Threads REQUIRED)
pkg_check_modules(HTTPLIB REQUIRED IMPORTED_TARGET cpp-httplib)

# glm is header-only; Debian ships a CMake config for it.
find_package(glm CONFIG QUIET)
if(NOT TARGET glm::glm)
  find_path(GLM_INCLUDE_DIR glm/glm.hpp REQUIRED)
  add_library(glm::glm INTERFACE IMPORTED)
  set_target_properties(glm::glm PROPERTIES INTERFACE_INCLUDE_DIRECTORIES ${GLM_INCLUDE_DIR})
endif()

if(VELMORA_TESTS)
  find_package(GTest REQUIRED)
endif()
if(VELMORA_BENCH)
  find_package(benchmark REQUIRED)
endif()

# Text drawn into textures (station name boards) needs stb_truetype and a font file.
find_path(STB_TRUETYPE_DIR stb_truetype.h PATH_SUFFIXES stb REQUIRED)
# Saved screenshots are PNG files: the image reader and writer of Debian's stb library.
find_library(STB_LIBRARY stb REQUIRED)

# The desktop front end is optional: it is switched off when its packages are missing.
if(VELMORA_DESKTOP)
  find_package(SDL2 QUIET)
  find_package(OpenGL QUIET)
  pkg_check_modules(IMGUI QUIET IMPORTED_TARGET imgui)
  find_path(STB_INCLUDE_DIR stb_image_write.h PATH_SUFFIXES stb)
  if(SDL2_FOUND AND OpenGL_FOUND AND IMGUI_FOUND AND STB_INCLUDE_DIR)
    message(STATUS "Desktop front end: on")
  else()
    message(STATUS "Desktop front end: off (SDL2, OpenGL, imgui or stb missing)")
    set(VELMORA_DESKTOP OFF)
  endif()
endif()

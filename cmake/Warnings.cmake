# Warning flags every target of ours uses; VELMORA_WERROR (on in CI) turns them into errors.
option(VELMORA_WERROR "Treat compiler warnings as errors" OFF)
add_library(velmora_warnings INTERFACE)
target_compile_options(velmora_warnings INTERFACE -Wall -Wextra -Wshadow -Wpedantic -Wnon-virtual-dtor
                                                  -Woverloaded-virtual)
if(VELMORA_WERROR)
  target_compile_options(velmora_warnings INTERFACE -Werror)
endif()

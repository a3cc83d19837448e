# Address and undefined-behaviour sanitizers for the whole build; GCC's "undefined" leaves out
# float-to-integer overflow, so it is named on its own.
if(VELMORA_SANITIZE)
  # The dynamic-type check (vptr) is left out: it makes every use of a class through a pointer need
  # that class's type information at link time, and a class declared in one folder's library with its
  # behaviour in a folder above (the boot registry) would then tie the lower libraries to the upper.
  add_compile_options(-fsanitize=address,undefined,float-cast-overflow -fno-sanitize=vptr
    -fno-sanitize-recover=undefined,float-cast-overflow -fno-omit-frame-pointer)
  # Instrumented code compiles about a third faster at -O1 with line tables only, which is all a
  # sanitizer report needs for its stack traces.
  add_compile_options(-O1 -g1)
  add_link_options(-fsanitize=address,undefined,float-cast-overflow -fno-sanitize=vptr
    -fno-sanitize-recover=undefined,float-cast-overflow)
endif()

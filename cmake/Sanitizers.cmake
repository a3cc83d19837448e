# Address and undefined-behaviour sanitizers for the whole build; GCC's "undefined" leaves out
# float-to-integer overflow, so it is named on its own.
if(VELMORA_SANITIZE)
  # The dynamic-type check (vptr) is left out: it makes every use of a class through a pointer need
  # that class's type information at link time, and a class declared in one folder's library with its
  # behaviour in a folder above (the boot registry) would then tie the lower libraries to the upper.
  add_compile_options(-fsanitize=address,undefined,float-cast-overflow -fno-sanitize=vptr
    -fno-sanitize-recover=undefined,float-cast-overflow -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined,float-cast-overflow -fno-sanitize=vptr
    -fno-sanitize-recover=undefined,float-cast-overflow)
endif()

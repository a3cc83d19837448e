# Address and undefined-behaviour sanitizers for the whole build; GCC's "undefined" leaves out
# float-to-integer overflow, so it is named on its own.
if(VELMORA_SANITIZE)
  add_compile_options(-fsanitize=address,undefined,float-cast-overflow -fno-sanitize-recover=undefined,float-cast-overflow -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined,float-cast-overflow -fno-sanitize-recover=undefined,float-cast-overflow)
endif()

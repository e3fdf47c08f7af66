if(VOKAMI_SANITIZE)
  add_compile_options(-fsanitize=${VOKAMI_SANITIZE} -fno-omit-frame-pointer)
  add_link_options(-fsanitize=${VOKAMI_SANITIZE})
endif()

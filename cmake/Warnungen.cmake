# Warnings for our own targets only; Qt and system headers stay quiet.
function(vokami_warnungen ziel)
  target_compile_options(${ziel} PRIVATE -Wall -Wextra -Wpedantic -Wno-missing-field-initializers)
  if(VOKAMI_WERROR)
    target_compile_options(${ziel} PRIVATE -Werror)
  endif()
endfunction()

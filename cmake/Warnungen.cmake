# Warnings for our own targets only; Qt and system headers stay quiet.
function(vokami_warnungen ziel)
  target_compile_options(${ziel} PRIVATE -Wall -Wextra -Wpedantic -Wno-missing-field-initializers)
  if(VOKAMI_UNITY)
    # In a batch each source is an included file, and GCC takes a coroutine frame holding
    # a file-local type for a header type with internal linkage.
    target_compile_options(${ziel} PRIVATE -Wno-subobject-linkage)
  endif()
  if(VOKAMI_WERROR)
    target_compile_options(${ziel} PRIVATE -Werror)
  endif()
endfunction()

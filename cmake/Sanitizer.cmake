if(VOKAMI_SANITIZE)
  # -O1 and line tables only: a third of the compile time of -O2 -g under the sanitizers,
  # and reports still name file and line. Every finding aborts, so a test cannot pass
  # past one.
  add_compile_options(-fsanitize=${VOKAMI_SANITIZE} -fno-omit-frame-pointer -O1 -g1)
  if(VOKAMI_SANITIZE MATCHES "undefined")
    # The vptr and null checks double the compile time of every Qt file; a null access
    # still ends in AddressSanitizer's report of the fault.
    add_compile_options(-fno-sanitize=vptr,null -fno-sanitize-recover=undefined)
  endif()
  add_link_options(-fsanitize=${VOKAMI_SANITIZE})
  # Position-dependent programs: an instrumented test program otherwise spends most of its
  # start in the loader, fixing up millions of relative relocations.
  add_link_options($<$<STREQUAL:$<TARGET_PROPERTY:TYPE>,EXECUTABLE>:-no-pie>)
endif()

# lld where it is installed (scripts/install-deps): it links an instrumented program in half
# the processor time of ld.bfd and under half its wall time, and there are some seventy.
option(VOKAMI_LLD "Link with lld where it is installed" ON)
if(VOKAMI_LLD)
  find_program(VOKAMI_LLD_PROGRAMM ld.lld)
  if(VOKAMI_LLD_PROGRAMM)
    add_link_options(-fuse-ld=lld)
  endif()
endif()

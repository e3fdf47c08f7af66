# One CTest test per GoogleTest suite of a program, found when ctest runs (as
# gtest_discover_tests' PRE_TEST mode does, which gives one process per test). A suite's
# tests share one process: an instrumented test program takes about a second of processor
# time just to start, which over hundreds of small unit tests costs minutes.
#
# vokami_gtest_suiten(<target> <properties>): <properties> is the text after PROPERTIES of
# set_tests_properties, given to every suite.
function(vokami_gtest_suiten ziel eigenschaften)
  set(einbinden "${CMAKE_CURRENT_BINARY_DIR}/${ziel}_suiten_einbinden.cmake")
  file(GENERATE OUTPUT "${einbinden}" CONTENT
"set(programm [==[$<TARGET_FILE:${ziel}>]==])
set(ordner [==[${CMAKE_CURRENT_BINARY_DIR}]==])
set(liste [==[${CMAKE_CURRENT_BINARY_DIR}/${ziel}_suiten.cmake]==])
set(eigenschaften [===[${eigenschaften}]===])
include([==[${PROJECT_SOURCE_DIR}/cmake/GtestSuitenLesen.cmake]==])
")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES "${einbinden}")
endfunction()

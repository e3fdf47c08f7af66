# Run by ctest (see GtestSuiten.cmake): lists the program's suites once per build of it
# and adds one test per suite.
if(NOT EXISTS "${liste}" OR "${programm}" IS_NEWER_THAN "${liste}")
  execute_process(COMMAND "${programm}" --gtest_list_tests WORKING_DIRECTORY "${ordner}"
                  OUTPUT_VARIABLE ausgabe RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "${programm} --gtest_list_tests ended with ${rc}")
  endif()
  string(REPLACE "\n" ";" zeilen "${ausgabe}")
  set(inhalt "")
  foreach(zeile IN LISTS zeilen)
    # A suite starts in the first column and ends with a dot, maybe before a comment.
    if(zeile MATCHES "^([A-Za-z_][A-Za-z0-9_/]*)\\.")
      set(suite "${CMAKE_MATCH_1}")
      string(APPEND inhalt
        "add_test([==[${suite}]==] [==[${programm}]==] [==[--gtest_filter=${suite}.*]==])\n"
        "set_tests_properties([==[${suite}]==] PROPERTIES WORKING_DIRECTORY [==[${ordner}]==] "
        "${eigenschaften})\n")
    endif()
  endforeach()
  file(WRITE "${liste}" "${inhalt}")
endif()
include("${liste}")

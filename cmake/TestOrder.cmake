# ctest starts the tests it expects to take longest first, by the times of
# earlier runs that it keeps in the build folder. A build that has none (a
# clean clone, as CI has) gets the times of a measured run kept in the tree
# (tests/costs.txt: name and seconds a line, remade by tools/test-costs), so
# that no long test starts last and runs on alone. They are given as times
# of no earlier run: ctest orders by them, and after the run the build's
# file holds that run's own times. A test missing from the list counts as
# quick until the list is remade.
function(lumaro_seed_test_costs)
  set(cost_data ${CMAKE_BINARY_DIR}/Testing/Temporary/CTestCostData.txt)
  if(EXISTS ${cost_data})
    return()
  endif()
  file(STRINGS ${PROJECT_SOURCE_DIR}/tests/costs.txt costs REGEX "^[^# ]+ [0-9.]+$")
  list(TRANSFORM costs REPLACE "^([^ ]+) " "\\1 0 ")
  list(JOIN costs "\n" costs)
  file(WRITE ${cost_data} "${costs}\n")
endfunction()

# Two runs of the program on one data folder: the first starts play and prints its summary.
include(${CMAKE_CURRENT_LIST_DIR}/ProgramTest.cmake)
file(REMOVE_RECURSE ${DATA_DIR})

run_daynight_ok(first --scene Main --frames 120 --data-dir ${DATA_DIR})
string(FIND "${first}" "gm awake" awake)
string(FIND "${first}" "StartGame" start)
if(awake EQUAL -1 OR start EQUAL -1 OR NOT awake LESS start)
  message(FATAL_ERROR "expected \"gm awake\" before \"StartGame\":\n${first}")
endif()
expect_in("${first}" "summary: state=Gaming frames=120")

expect_in("${first}" "新存档")

run_daynight_ok(second --scene Main --frames 120 --data-dir ${DATA_DIR})
expect_in("${second}" "summary: state=Gaming frames=120")
expect_not_in("${second}" "新存档")  # the second run finds the settings of the first
# The save counter goes on from the stamps that the first run wrote.
string(REGEX MATCH "saveCount=([0-9]+)" _ "${first}")
set(firstCount ${CMAKE_MATCH_1})
string(REGEX MATCH "saveCount=([0-9]+)" _ "${second}")
if(NOT CMAKE_MATCH_1 GREATER firstCount)
  message(FATAL_ERROR "expected the second run's saveCount above ${firstCount}:\n${second}")
endif()

# Two runs of the program on one data folder: the first starts play and prints its summary.
file(REMOVE_RECURSE ${DATA_DIR})

function(run_game out)
  execute_process(COMMAND ${PROGRAM} --frames 120 --data-dir ${DATA_DIR}
    OUTPUT_VARIABLE output ERROR_VARIABLE errors RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "daynight exited with ${rc}\n${output}\n${errors}")
  endif()
  set(${out} "${output}" PARENT_SCOPE)
endfunction()

function(expect_in text fragment)
  string(FIND "${text}" "${fragment}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "expected \"${fragment}\" in the output:\n${text}")
  endif()
endfunction()

run_game(first)
string(FIND "${first}" "gm awake" awake)
string(FIND "${first}" "StartGame" start)
if(awake EQUAL -1 OR start EQUAL -1 OR NOT awake LESS start)
  message(FATAL_ERROR "expected \"gm awake\" before \"StartGame\":\n${first}")
endif()
expect_in("${first}" "summary: state=Gaming frames=120")

expect_in("${first}" "新存档")

run_game(second)
expect_in("${second}" "summary: state=Gaming frames=120")
string(FIND "${second}" "新存档" fresh)
if(NOT fresh EQUAL -1)
  message(FATAL_ERROR "the second run did not find the settings of the first:\n${second}")
endif()
# The save counter goes on from the stamps that the first run wrote.
string(REGEX MATCH "saveCount=([0-9]+)" _ "${first}")
set(firstCount ${CMAKE_MATCH_1})
string(REGEX MATCH "saveCount=([0-9]+)" _ "${second}")
if(NOT CMAKE_MATCH_1 GREATER firstCount)
  message(FATAL_ERROR "expected the second run's saveCount above ${firstCount}:\n${second}")
endif()

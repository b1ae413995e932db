# Helpers for the scripts that run the real program. PROGRAM is the daynight executable.

# run_daynight(<out> <rc_out> ARGS...): runs the program; stdout and stderr together in <out>.
function(run_daynight out rc_out)
  execute_process(COMMAND ${PROGRAM} ${ARGN} OUTPUT_VARIABLE output ERROR_VARIABLE errors RESULT_VARIABLE rc)
  set(${out} "${output}${errors}" PARENT_SCOPE)
  set(${rc_out} ${rc} PARENT_SCOPE)
endfunction()

# run_daynight_ok(<out> ARGS...): the same, failing the test unless the program exits 0.
function(run_daynight_ok out)
  run_daynight(output rc ${ARGN})
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "daynight ${ARGN} exited with ${rc}\n${output}")
  endif()
  set(${out} "${output}" PARENT_SCOPE)
endfunction()

function(expect_in text fragment)
  string(FIND "${text}" "${fragment}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "expected \"${fragment}\" in the output:\n${text}")
  endif()
endfunction()

function(expect_not_in text fragment)
  string(FIND "${text}" "${fragment}" at)
  if(NOT at EQUAL -1)
    message(FATAL_ERROR "did not expect \"${fragment}\" in the output:\n${text}")
  endif()
endfunction()

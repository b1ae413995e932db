# A bad option value ends the program with status 2 and a message that names the option and the value,
# followed by the usage. OPTION and VALUE are the option and its bad value; MESSAGE the expected line.
include(${CMAKE_CURRENT_LIST_DIR}/ProgramTest.cmake)

run_daynight(output rc ${OPTION} ${VALUE})
if(NOT rc EQUAL 2)
  message(FATAL_ERROR "daynight ${OPTION} ${VALUE} exited with ${rc}, not 2\n${output}")
endif()
expect_in("${output}" "${MESSAGE}\n")
expect_in("${output}" "usage: daynight [options]")

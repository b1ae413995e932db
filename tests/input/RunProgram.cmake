# The real program, started as a player starts it, finds the action maps' description files.
include(${CMAKE_CURRENT_LIST_DIR}/../app/ProgramTest.cmake)
file(REMOVE_RECURSE ${DATA_DIR})
run_daynight_ok(output --scene Main --frames 2 --data-dir ${DATA_DIR})
expect_in("${output}" "summary: state=Gaming frames=2")
expect_not_in("${output}" "input actions:")
file(REMOVE_RECURSE ${DATA_DIR})

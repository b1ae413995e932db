# The program starts as the game does: the launch scene's logo holds the main scene back for 3.2 s of
# real time (192 frames at 60 fps), every frame counts, and the summary stays the last line.
# --scene Main starts the demo level at once.
include(${CMAKE_CURRENT_LIST_DIR}/ProgramTest.cmake)
file(REMOVE_RECURSE ${WORK_DIR})

run_daynight_ok(logo --frames 190 --data-dir ${WORK_DIR}/data)
expect_in("${logo}" "summary: state=none frames=190 saveCount=0 panels=none")
expect_not_in("${logo}" "gm awake")

run_daynight_ok(game --frames 200 --data-dir ${WORK_DIR}/data)
expect_in("${game}" "gm awake")
if(NOT game MATCHES "\nsummary: state=Gaming frames=200 [^\n]*\n$")
  message(FATAL_ERROR "expected the summary of a run in play as the last line:\n${game}")
endif()

run_daynight_ok(direct --scene Main --frames 1 --data-dir ${WORK_DIR}/data)
expect_in("${direct}" "summary: state=Gaming frames=1 ")

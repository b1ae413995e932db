# Death and rebirth in the real program: a new game walks north into the wolf's reach at night and
# idles there. The wolf bites until the player dies; after the wait the player is reborn at full
# health at "初始之地", where no enemy reaches, and the wolf stands revived at its place.
include(${CMAKE_CURRENT_LIST_DIR}/ProgramTest.cmake)
file(REMOVE_RECURSE ${WORK_DIR})
file(MAKE_DIRECTORY ${WORK_DIR})

file(WRITE ${WORK_DIR}/idle.txt "\
at 0.1 brightness 20
at 0.2 press keyboard/w
at 2 release keyboard/w
")
run_daynight_ok(out --scene Main --seed 1 --frames 1800 --data-dir ${WORK_DIR}/data --input ${WORK_DIR}/idle.txt)

string(REGEX MATCHALL "say: [(]x_x [)]\\.\\.\\.\\." deaths "${out}")
list(LENGTH deaths count)
if(NOT count EQUAL 1)
  message(FATAL_ERROR "expected one death, not ${count}:\n${out}")
endif()
if(NOT out MATCHES "say: [(]x_x [)]\\.\\.\\.\\.\n(.*\n)*[^\n]*say: (诶[?]我还活着[?]|好痛好痛好痛|打游戏的,|再来)")
  message(FATAL_ERROR "expected a rebirth line after the death:\n${out}")
endif()
expect_in("${out}" " hp=120/120 pos=0.0,0.9,0.6 ")
expect_in("${out}" " savepoint=初始之地 panels=MainUI enemies=5/5 kills=0")
expect_in("${out}" "state=Gaming ")

# The level starts by night, and no enemy reaches a player who idles at the start: a minute of a new
# game without input keeps the player's health as the game began it, its place unchanged and every
# enemy alive.
include(${CMAKE_CURRENT_LIST_DIR}/ProgramTest.cmake)
file(REMOVE_RECURSE ${WORK_DIR})

run_daynight_ok(start --scene Main --seed 1 --frames 1 --brightness fixed --data-dir ${WORK_DIR}/start)
if(NOT start MATCHES " (hp=[0-9]+/[0-9]+) pos=([-0-9.]+),[-0-9.]+,([-0-9.]+) ")
  message(FATAL_ERROR "expected the player's health and place:\n${start}")
endif()
set(health ${CMAKE_MATCH_1})
set(x ${CMAKE_MATCH_2})
set(z ${CMAKE_MATCH_3})

run_daynight_ok(out --scene Main --seed 1 --frames 3600 --brightness fixed --data-dir ${WORK_DIR}/data)
expect_in("${out}" " day=0 switches=1 ")
expect_in("${out}" " ${health} pos=${x},")
expect_in("${out}" ",${z} bag=")
expect_in("${out}" " enemies=5/5 kills=0")
expect_not_in("${out}" "say: (x_x )")

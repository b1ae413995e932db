# The level starts by night, and no enemy reaches a player who idles at the start: a minute of a new
# game without input keeps the player's health whole, its place unchanged and every enemy alive.
include(${CMAKE_CURRENT_LIST_DIR}/ProgramTest.cmake)
file(REMOVE_RECURSE ${WORK_DIR})

run_daynight_ok(out --scene Main --seed 1 --frames 3600 --brightness fixed --data-dir ${WORK_DIR}/data)
expect_in("${out}" " day=0 switches=1 ")
expect_in("${out}" " hp=100/120 pos=0.0,0.9,0.0 ")
expect_in("${out}" " enemies=5/5 kills=0")
expect_not_in("${out}" "say: (x_x )")

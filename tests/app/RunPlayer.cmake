# The player in the real program: a scripted first run walks right, swings the combo and dashes; a
# second run on the same data folder finds the player's health, bag and equipment again.
include(${CMAKE_CURRENT_LIST_DIR}/ProgramTest.cmake)
file(REMOVE_RECURSE ${WORK_DIR})
file(MAKE_DIRECTORY ${WORK_DIR})

file(WRITE ${WORK_DIR}/walk.txt "\
at 0.2 press keyboard/d
at 1.2 release keyboard/d
at 1.5 press keyboard/j
at 1.55 release keyboard/j
at 1.7 press keyboard/j
at 1.75 release keyboard/j
at 1.9 press keyboard/j
at 1.95 release keyboard/j
at 2.1 press keyboard/d
at 2.12 release keyboard/d
at 2.2 press keyboard/k
at 2.25 release keyboard/k
at 2.6 press keyboard/e
at 2.65 release keyboard/e
")
run_daynight_ok(first --scene Main --seed 1 --frames 240 --data-dir ${WORK_DIR}/data --input ${WORK_DIR}/walk.txt)
# The player's keys follow the others; a new game wears the three starting items.
expect_in("${first}" " hp=100/120 pos=")
string(REGEX MATCH "sounds=[0-9]+ hp=[0-9]+/[0-9]+ pos=[-0-9.]+,[-0-9.]+,[-0-9.]+ bag=[^ ]* equip=[^ ]* savepoint=none panels=" keys "${first}")
if(NOT keys)
  message(FATAL_ERROR "expected sounds, hp, pos, bag, equip, savepoint and panels in this order:\n${first}")
endif()
expect_in("${first}" " bag=旧卫衣:1,旧木刀:1,旧戒指:1 ")
expect_in("${first}" " equip=武器槽:旧木刀,盔甲槽:旧卫衣,饰品1:旧戒指")
# A second of walking at 5.5 units per second, then a dash of 4 units the same way.
string(REGEX MATCH "pos=([-0-9.]+),[-0-9.]+,([-0-9.]+)" _ "${first}")
if(NOT CMAKE_MATCH_1 GREATER 9 OR NOT CMAKE_MATCH_2 EQUAL 0)
  message(FATAL_ERROR "expected the player well along +x after walking and dashing:\n${first}")
endif()

run_daynight_ok(second --scene Main --frames 30 --data-dir ${WORK_DIR}/data)
expect_in("${second}" " hp=100/120 ")
expect_in("${second}" " bag=旧卫衣:1,旧木刀:1,旧戒指:1 ")
expect_in("${second}" " equip=武器槽:旧木刀,盔甲槽:旧卫衣,饰品1:旧戒指")
expect_not_in("${second}" "新存档")

# A run that ends on the frame the level starts (at once, or at the end of the launch logo) has put
# the starting kit in the bag but worn none of it yet; the next run wears the whole kit.
foreach(ended "--scene;Main;--frames;0" "--frames;193")
  string(MD5 folder "${ended}")
  run_daynight_ok(early ${ended} --data-dir ${WORK_DIR}/${folder})
  expect_in("${early}" " bag=旧卫衣:1,旧木刀:1,旧戒指:1 equip= ")
  run_daynight_ok(next --scene Main --frames 30 --data-dir ${WORK_DIR}/${folder})
  expect_in("${next}" " bag=旧卫衣:1,旧木刀:1,旧戒指:1 ")
  expect_in("${next}" " equip=武器槽:旧木刀,盔甲槽:旧卫衣,饰品1:旧戒指")
endforeach()

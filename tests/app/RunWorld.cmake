# The demo world in the real program: a scripted run walks west from "初始之地" through the opening
# dialogue, takes the west key, opens the big door with it, raises the brightness as the prompt asks,
# opens the gate with the day switch and uses the camp's save point; the next run starts there.
include(${CMAKE_CURRENT_LIST_DIR}/ProgramTest.cmake)
file(REMOVE_RECURSE ${WORK_DIR})
file(MAKE_DIRECTORY ${WORK_DIR})

# Holding A walks west; the door, the gate and the camp's back wall stop the player where E is pressed.
file(WRITE ${WORK_DIR}/west.txt "\
at 0.2 press keyboard/a
at 1 brightness 20
at 22 press keyboard/e
at 22.1 release keyboard/e
at 25 brightness 200
at 45 press keyboard/e
at 45.1 release keyboard/e
at 48 press keyboard/e
at 48.1 release keyboard/e
")
run_daynight_ok(first --scene Main --seed 1 --frames 3000 --data-dir ${WORK_DIR}/data --input ${WORK_DIR}/west.txt)

# The story, in the order it happens.
set(from 0)
foreach(line
    "dialogue: 神秘的声音: 醒醒……你终于醒了。"
    "dialogue: chose \"我明白了。\""
    "say: 先四处看看吧"
    "say: 得到了一把钥匙!"
    "dialogue: 神秘的声音: 很好，你已经学会切换白天和黑夜了。"
    "say: 什么东西打开了")
  string(SUBSTRING "${first}" ${from} -1 rest)
  string(FIND "${rest}" "${line}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "expected \"${line}\" after what came before it:\n${first}")
  endif()
  math(EXPR from "${from} + ${at}")
endforeach()
# The remark's line break stays inside its log line: no second, bare line.
expect_in("${first}" "say: 好耶!\\n使用了1个西侧钥匙 ")
expect_not_in("${first}" "\n使用了1个西侧钥匙")
expect_in("${first}" "say: 哇哇哇哇哇，天终于亮了")  # the prompt heard the first switch
expect_in("${first}" " bag=旧卫衣:1,旧木刀:1,旧戒指:1 ")  # the lock took the key
expect_in("${first}" " equip=武器槽:旧木刀,盔甲槽:旧卫衣,饰品1:旧戒指 savepoint=西侧营地 panels=")
expect_in("${first}" " pos=-18.1,")  # at the camp's back wall

# The next run comes back at the camp: one unit south of it. It starts by night, and a minute idle
# there finds the player where it came back, with its health as it was.
run_daynight_ok(second --scene Main --frames 3600 --brightness fixed --data-dir ${WORK_DIR}/data)
expect_in("${second}" " day=0 ")
string(REGEX MATCH " hp=[0-9]+/[0-9]+ " firstHp "${first}")
expect_in("${second}" "${firstHp}pos=-17.0,")
expect_in("${second}" ",-1.0 ")
expect_in("${second}" " savepoint=西侧营地 ")
expect_not_in("${second}" "dialogue:")  # the opening is used

# The demo world's ending in the real program: a scripted run walks west through the big door into the
# court, where the night lets the moon switch uncover "火种"; walking onto it starts the closing dialogue,
# and the ending screen follows it.
include(${CMAKE_CURRENT_LIST_DIR}/ProgramTest.cmake)
file(REMOVE_RECURSE ${WORK_DIR})
file(MAKE_DIRECTORY ${WORK_DIR})

# The level starts by night, and the dim screen keeps it so. Holding A walks west to the door (E opens
# it) and on to the gate; D steps back to the court's middle, W walks north into the moon switch's
# reach (E), S south onto "火种".
file(WRITE ${WORK_DIR}/ending.txt "\
at 0.2 press keyboard/a
at 1 brightness 20
at 22 press keyboard/e
at 22.1 release keyboard/e
at 24 release keyboard/a
at 25 press keyboard/d
at 25.3 release keyboard/d
at 26 press keyboard/w
at 27.45 release keyboard/w
at 28 press keyboard/e
at 28.1 release keyboard/e
at 30 press keyboard/s
at 30.45 release keyboard/s
")
run_daynight_ok(run --scene Main --seed 1 --frames 3000 --data-dir ${WORK_DIR}/data --input ${WORK_DIR}/ending.txt)

string(FIND "${run}" "dialogue: 我: 这就是火种吗？好温暖。" first)
string(FIND "${run}" "dialogue: 神秘的声音: 谢谢你，旅人。" last)
if(first EQUAL -1 OR last LESS first)
  message(FATAL_ERROR "expected the closing dialogue from its first line to its last:\n${run}")
endif()
string(REGEX MATCH "summary: [^\n]*" summary "${run}")
expect_in("${summary}" ",火种:1 ")
if(NOT summary MATCHES " panels=[^ ]*EndStory")
  message(FATAL_ERROR "expected the ending screen open at the end:\n${run}")
endif()

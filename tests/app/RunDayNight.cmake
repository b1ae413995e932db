# The program switches day and night from the input script's brightness lines and from Q.
include(${CMAKE_CURRENT_LIST_DIR}/ProgramTest.cmake)
file(REMOVE_RECURSE ${WORK_DIR})
file(MAKE_DIRECTORY ${WORK_DIR})

# The level starts by night. Brighter: day; darker: night; Q: day. The start state counts as a switch.
file(WRITE ${WORK_DIR}/switch.txt "at 0.5 brightness 200\nat 1.5 brightness 20\nat 2.5 press keyboard/q\nat 2.6 release keyboard/q\n")
run_daynight_ok(output --scene Main --frames 240 --data-dir ${WORK_DIR}/data --input ${WORK_DIR}/switch.txt)
expect_in("${output}" "brightness source: script")
expect_in("${output}" "inputLines=4 day=1 switches=4")
# Each switch is a log line, the start state's first.
if(NOT output MATCHES "\\[info\\] world: night\n(.*\n)?\\[info\\] world: day\n(.*\n)?\\[info\\] world: night\n(.*\n)?\\[info\\] world: day\n")
  message(FATAL_ERROR "expected world: night, day, night, day in the log:\n${output}")
endif()

# Equal readings, a fall while it is night and a rise while it is day switch nothing.
file(WRITE ${WORK_DIR}/steady.txt "at 0.5 brightness 60\nat 1.0 brightness 30\nat 1.5 brightness 30\nat 2.0 brightness 90\nat 2.5 brightness 90\nat 3.0 brightness 120\n")
run_daynight_ok(output --scene Main --frames 240 --data-dir ${WORK_DIR}/data --input ${WORK_DIR}/steady.txt)
expect_in("${output}" "day=1 switches=2")

# With the fixed source the brightness lines have no effect, and the run says so.
run_daynight_ok(output --scene Main --frames 240 --data-dir ${WORK_DIR}/data --input ${WORK_DIR}/switch.txt --brightness fixed)
expect_in("${output}" "brightness source: fixed 60")
expect_in("${output}" "brightness lines have no effect")
expect_in("${output}" "day=1 switches=2")

# The tutorial is never lost: a run that ends during the opening dialogue, or after it but before the
# first switch, leaves the next run on the same data folder with the first-switch prompt active; the
# first switch is stored, so the prompt never comes back after it. The level starts by night, and the
# first switch brings the day.
include(${CMAKE_CURRENT_LIST_DIR}/ProgramTest.cmake)
file(REMOVE_RECURSE ${WORK_DIR})
file(MAKE_DIRECTORY ${WORK_DIR})

set(opening "dialogue: 神秘的声音: 醒醒……你终于醒了。")
set(openingEnd "say: 先四处看看吧")
set(prompt "say: 好了 我们开始吧")
set(greeting "say: 哇哇哇哇哇，天终于亮了")
set(firstSwitch "dialogue: 神秘的声音: 很好，你已经学会切换白天和黑夜了。")
# A few steps west into the opening's trigger.
file(WRITE ${WORK_DIR}/opening.txt "at 0.2 press keyboard/a\nat 1 release keyboard/a\n")
file(WRITE ${WORK_DIR}/brighter.txt "at 3 brightness 200\n")

# A run that ends mid-opening, then one that ends with the prompt waiting, then the switch.
foreach(case mid-opening after-opening)
  set(data ${WORK_DIR}/${case})
  if(case STREQUAL "mid-opening")
    set(frames 120)
  else()
    set(frames 1500)
  endif()
  run_daynight_ok(first --scene Main --frames ${frames} --data-dir ${data} --input ${WORK_DIR}/opening.txt)
  expect_in("${first}" "${opening}")
  expect_in("${first}" " day=0 ")
  if(case STREQUAL "mid-opening")
    expect_not_in("${first}" "${openingEnd}")
    expect_not_in("${first}" "${prompt}")
  else()
    expect_in("${first}" "${openingEnd}")
    expect_in("${first}" "${prompt}")
  endif()

  # The next run: no opening again, the prompt at once; a brighter screen is the first switch, to day.
  run_daynight_ok(second --scene Main --frames 120 --data-dir ${data})
  expect_not_in("${second}" "${opening}")
  expect_in("${second}" "${prompt}")
  expect_in("${second}" " day=0 ")
  run_daynight_ok(third --scene Main --frames 600 --data-dir ${data} --input ${WORK_DIR}/brighter.txt)
  expect_in("${third}" "${prompt}")
  string(FIND "${third}" "${greeting}" greeted)
  string(FIND "${third}" "${firstSwitch}" followed)
  if(greeted EQUAL -1 OR NOT followed GREATER greeted)
    message(FATAL_ERROR "${case}: expected the greeting of the first switch, then its dialogue:\n${third}")
  endif()
  expect_in("${third}" " day=1 ")

  # After the first switch the prompt is gone for good.
  run_daynight_ok(fourth --scene Main --frames 600 --data-dir ${data})
  expect_not_in("${fourth}" "${prompt}")
  expect_not_in("${fourth}" "${greeting}")
endforeach()

# What the screen would show reaches the log of the real program, with the run's time and frame: a
# dialogue's options are clicked; --describe lists the level's places and the click paths without
# playing; options out of range say the range.
include(${CMAKE_CURRENT_LIST_DIR}/ProgramTest.cmake)
file(REMOVE_RECURSE ${WORK_DIR})
file(MAKE_DIRECTORY ${WORK_DIR})

# Walking west into the opening: its choice comes at 9.2 s and waits 8 s. The first option is asked
# again after its answer; the second is clicked before that time runs out, so it is the click's.
file(WRITE ${WORK_DIR}/choice.txt "\
at 0.1 press keyboard/a
at 0.6 release keyboard/a
at 12 click DialogueOverlay/optionsGroup/option0
at 16 click DialogueOverlay/optionsGroup/option1
")
run_daynight_ok(out --scene Main --frames 1200 --timestamps --data-dir ${WORK_DIR}/data --input ${WORK_DIR}/choice.txt)
expect_in("${out}" "] [info] dialogue: chose \"我该做什么？\"\n")
expect_in("${out}" "] [info] dialogue: 神秘的声音: 找回火种，让这个世界重新亮起来。\n")
if(NOT out MATCHES "\n\\[16\\.0[0-9][0-9] f96[0-9]\\] \\[info\\] dialogue: chose \"我明白了。\"\n")
  message(FATAL_ERROR "expected the second option chosen by the click at 16 s, frame 960 or just after:\n${out}")
endif()
# Every log line starts with the run's time (the end of its frame) and frame.
string(REGEX REPLACE "\nsummary: [^\n]*\n$" "\n" log "${out}")
string(REGEX REPLACE "\\[[0-9]+\\.[0-9][0-9][0-9] f[0-9]+\\] \\[(info|warning|error)\\] [^\n]*\n" "" unstamped "${log}")
if(NOT unstamped STREQUAL "")
  message(FATAL_ERROR "lines without their time and frame:\n${unstamped}")
endif()
expect_in("${out}" "[0.000 f0] [info] gm awake\n")
expect_in("${out}" "[0.033 f2] [info] panel: open MainUI\n")

# --describe builds the level without starting it: nothing is read or written, nothing plays, and
# the folder it runs in stays empty (no navigation mesh cache).
file(MAKE_DIRECTORY ${WORK_DIR}/describe-here)
execute_process(COMMAND ${PROGRAM} --describe --data-dir ${WORK_DIR}/described
  WORKING_DIRECTORY ${WORK_DIR}/describe-here OUTPUT_VARIABLE places RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "daynight --describe exited with ${rc}\n${places}")
endif()
if(EXISTS ${WORK_DIR}/described)
  message(FATAL_ERROR "--describe made the data folder")
endif()
file(GLOB left ${WORK_DIR}/describe-here/*)
if(left)
  message(FATAL_ERROR "--describe left files where it ran: ${left}")
endif()
expect_not_in("${places}" "gm awake")
expect_not_in("${places}" "summary:")
if(NOT places MATCHES "^(([a-z]+ [^ \n]+ -?[0-9]+\\.[0-9],-?[0-9]+\\.[0-9],-?[0-9]+\\.[0-9]|(button|slider|toggle|field) [^ \n]+( \\([^\n]*\\))?)\n)+$")
  message(FATAL_ERROR "every line is KIND NAME x,y,z or KIND PATH:\n${places}")
endif()
string(PREPEND places "\n")
foreach(line
    "savepoint 初始之地 0.0,0.0,1.6"  # where a new game starts
    "button MainUI/PausePanel"
    "button PausePanel/buttonParent/continueButton"
    "slider PausePanel/musicSlider"
    "field PausePanel/cheatInput"
    "button PausePanel/cheatButton"
    "button SaveBuildPanel/contentForTween/buttonParent/sleepButton")
  expect_in("${places}" "\n${line}\n")
endforeach()
expect_in("${places}" "\nbutton DialogueOverlay/optionsGroup/option0 (")
foreach(place "savepoint 西侧营地" "switch SunSwitch" "pickup KeyPickup" "dialogue OpeningDialogue" "enemy Wolf"
    "trap GroundSpike" "door BigDoor" "lock DoorLock")
  expect_in("${places}" "\n${place} ")
endforeach()

# Options out of range say the range.
foreach(case
    "--fps;20000;--fps needs a number above 0 and at most 10000, not \"20000\""
    "--fps;0;--fps needs a number above 0 and at most 10000"
    "--frames;99999999999;--frames needs a whole number from 0 to 2147483647, not \"99999999999\""
    "--seed;3000000000;--seed needs a whole number from -2147483648 to 2147483647, not \"3000000000\"")
  list(GET case 0 option)
  list(GET case 1 value)
  list(GET case 2 says)
  run_daynight(out rc ${option} ${value})
  if(NOT rc EQUAL 2)
    message(FATAL_ERROR "${option} ${value} must exit with status 2, not ${rc}\n${out}")
  endif()
  expect_in("${out}" "daynight: ${says}")
endforeach()

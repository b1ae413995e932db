# The world is closed: scripted runs walk along the outside of every wall and bound, pressed against
# it, and the player never gets past one. Each route holds a key toward the wall it walks along (and
# the way along it), so a gap anywhere would take the player through; each checkpoint runs the route
# anew up to its frame (the seed is fixed, so the runs repeat exactly) and finds the player where the
# walls keep it. The player is made invincible first, so that no enemy ends a walk.
cmake_policy(VERSION 3.25)  # the routes' names are also variables: compare names as texts
include(${CMAKE_CURRENT_LIST_DIR}/ProgramTest.cmake)
if(NOT AREA MATCHES "^(field|court|camp|east)$")
  message(FATAL_ERROR "AREA must be field, court, camp or east, not \"${AREA}\"")
endif()
file(REMOVE_RECURSE ${WORK_DIR})
file(MAKE_DIRECTORY ${WORK_DIR})

set(invincible "\
at 0.1 click MainUI/PausePanel
at 0.6 type PausePanel/cheatInput 无敌
at 1.1 click PausePanel/cheatButton
")

# AREA names the routes to walk: field (round the start), court or camp (the wing behind the big door,
# before and behind the gate) or east (the court behind the east gate).
# walk(<route> <script> [FRAMES XMIN XMAX ZMIN ZMAX]...): after FRAMES frames of a new game that
# follows the script, the player stands within x XMIN..XMAX and z ZMIN..ZMAX.
function(walk route script)
  file(WRITE ${WORK_DIR}/${route}.txt "${script}")
  set(checks ${ARGN})
  list(LENGTH checks count)
  while(count GREATER 0)
    list(POP_FRONT checks frames xmin xmax zmin zmax)
    math(EXPR count "${count} - 5")
    file(REMOVE_RECURSE ${WORK_DIR}/${route})
    run_daynight_ok(out --scene Main --seed 1 --frames ${frames} --data-dir ${WORK_DIR}/${route}
      --input ${WORK_DIR}/${route}.txt)
    if(NOT out MATCHES " pos=([-0-9.]+),[-0-9.]+,([-0-9.]+) ")
      message(FATAL_ERROR "${route}: no position in the summary:\n${out}")
    endif()
    set(x ${CMAKE_MATCH_1})
    set(z ${CMAKE_MATCH_2})
    if(x LESS xmin OR x GREATER xmax OR z LESS zmin OR z GREATER zmax)
      message(FATAL_ERROR "${route}: after ${frames} frames the player is at x ${x}, z ${z}, not within "
        "x ${xmin}..${xmax}, z ${zmin}..${zmax}\n${out}")
    endif()
  endwhile()
endfunction()

if(AREA STREQUAL "field")
# The field round the start: its west wall holds the big door (closed), its east wall the east gate
# (closed). South to the south bound, west along it to the corner, north along the west wall, pressed
# west, to the box that stands before it north of the door.
walk(field-southwest "${invincible}\
at 1.6 press keyboard/s
at 4.5 press keyboard/a
at 6.5 release keyboard/s
at 6.5 press keyboard/w
"
  270 -0.5 0.5 -11.5 -10.5
  390 -8.5 -7.5 -11.5 -10.5
  480 -8.5 -7.5 -7 -3
  600 -8.5 -7.5 1 2)
# South to the south bound, east along it to the corner, north along the east wall, pressed east,
# past the east gate to the north bound, west along it, and south along the west wall, pressed west,
# to the box.
walk(field-round "${invincible}\
at 1.6 press keyboard/s
at 4.5 press keyboard/d
at 11.5 release keyboard/s
at 11.5 press keyboard/w
at 23 release keyboard/d
at 23 press keyboard/a
at 32.5 release keyboard/w
at 32.5 press keyboard/s
"
  690 24.5 25.5 -11.5 -10.5
  1020 24.5 25.5 4 16
  1380 24.5 25.5 30.5 31.5
  1950 -8.5 -7.5 30.5 31.5
  2460 -8.5 -7.5 4 5)
endif()

# West through the opening into the big door's lock, whose key lies on the way: the door opens and the
# player walks on to the closed gate, in the court between the two walls.
set(court "${invincible}\
at 1.6 press keyboard/a
at 23.5 press keyboard/e
at 23.6 release keyboard/e
")
# The day opens the gate with its switch, and the player walks on to the camp's back wall, the west
# bound.
set(camp "${court}\
at 26.5 brightness 200
at 46.5 press keyboard/e
at 46.6 release keyboard/e
")
# North along the gate's wall, pressed west, then east along the wing's north bound to the door's wall;
# the same southward. The two ways share their start, checked once.
if(AREA STREQUAL "court")
  set(atGate 1500 -13.5 -12.5 -0.5 0.5)
  foreach(way "w;8.5;9" "s;-9;-8.5")
    list(GET way 0 key)
    list(GET way 1 zmin)
    list(GET way 2 zmax)
    walk(court-${key} "${court}\
at 25.5 press keyboard/${key}
at 28 release keyboard/a
at 28 press keyboard/d
"
      ${atGate}
      1680 -13.5 -12.5 ${zmin} ${zmax}
      1800 -10.3 -9.5 ${zmin} ${zmax})
    set(atGate)
  endforeach()
endif()

# In the camp: north or south along the west bound, pressed west, then east to the gate's wall.
if(AREA STREQUAL "camp")
  set(atCamp 3000 -18.5 -17.5 -0.5 0.5)
  foreach(way "w;8.5;9" "s;-9;-8.5")
    list(GET way 0 key)
    list(GET way 1 zmin)
    list(GET way 2 zmax)
    walk(camp-${key} "${camp}\
at 50 press keyboard/${key}
at 53 release keyboard/a
at 53 press keyboard/d
"
      ${atCamp}
      3180 -18.5 -17.5 ${zmin} ${zmax}
      3300 -15.3 -14.5 ${zmin} ${zmax})
    set(atCamp)
  endforeach()
endif()

if(AREA STREQUAL "east")
  # With the east key (the guardian's drop, here from the developer command line): east to the east
  # wall, north along it to the gate's lock, which opens the gate; on east to the court's east wall,
  # then north or south and west along the court's bound to its corner at the gate's wall.
  set(atWall 480 24.5 25.5 -0.5 1)
  foreach(way "w;10.5;11.5" "s;0.5;1.5")
    list(GET way 0 key)
    list(GET way 1 zmin)
    list(GET way 2 zmax)
    walk(east-${key} "${invincible}\
at 1.6 click MainUI/PausePanel
at 2.1 type PausePanel/cheatInput 给 东侧钥匙
at 2.6 click PausePanel/cheatButton
at 3.1 press keyboard/d
at 8 press keyboard/w
at 9.5 release keyboard/w
at 10 press keyboard/e
at 10.1 release keyboard/e
at 12 press keyboard/${key}
at 14 release keyboard/d
at 14 press keyboard/a
"
      ${atWall}
      690 30.5 31.5 4 9
      960 26.5 27.5 ${zmin} ${zmax})
    set(atWall)
  endforeach()
endif()

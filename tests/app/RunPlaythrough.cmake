# A short playthrough in the real program: a new game walks north and fights the wolf there at night
# (its night table always drops something), walks back and sleeps at "初始之地", takes materials from
# the developer command line, crafts a bone sword at the save point, looks into the bag, wears the
# sword, then pauses, moves the music slider and resumes. The seed is fixed: the run repeats exactly.
include(${CMAKE_CURRENT_LIST_DIR}/ProgramTest.cmake)
file(REMOVE_RECURSE ${WORK_DIR})
file(MAKE_DIRECTORY ${WORK_DIR})

# The level starts by night, and the dim screen keeps it so. The walk north starts at 0.44 s: the
# fight's timing was set when the level started by day and its switch to night held the world still
# for the first third of a second.
set(script "at 0.1 brightness 20\nat 0.44 press keyboard/w\nat 2 release keyboard/w\n")
foreach(i RANGE 0 19)  # J every 0.3 s: the wolf runs into the combo
  math(EXPR tenths "20 + 3 * ${i}")
  math(EXPR whole "${tenths} / 10")
  math(EXPR frac "${tenths} % 10")
  string(APPEND script "at ${whole}.${frac} press keyboard/j\nat ${whole}.${frac}5 release keyboard/j\n")
endforeach()
set(panel SaveBuildPanel/contentForTween)
set(craft BuildEquipPanel/contentForTween)
string(APPEND script "\
at 8.2 press keyboard/s
at 9.45 release keyboard/s
at 10.2 press keyboard/e
at 10.25 release keyboard/e
at 11.1 click ${panel}/buttonParent/sleepButton
at 13.6 click ${panel}/closeButton
at 14.6 click MainUI/PausePanel
at 15.1 type PausePanel/cheatInput 资源
at 15.6 click PausePanel/cheatButton
at 16.6 press keyboard/e
at 16.65 release keyboard/e
at 17.1 click ${panel}/buttonParent/buildEquipButton
at 17.6 click ${craft}/typeGroup/wuqiButton
at 18.1 click ${craft}/equipListGroup/list/骨刀
at 18.6 click ${craft}/equipCreatGroup/creatButton
")
foreach(t 19.1 19.6 20.1 20.6 21.1)  # Escape backs out of the crafting page and the save point's panel
  string(APPEND script "at ${t} press keyboard/escape\nat ${t}1 release keyboard/escape\n")
endforeach()
# The bag lists the materials; the equipment panel puts the new sword into the weapon slot, where the
# bag's weapons are listed in the bag's order: the wooden sword, then the bone sword.
set(equip EqiupPanel/contentForTween)
string(APPEND script "\
at 21.6 click MainUI/BagPanel
at 22.1 click BagPanel/leftTrans/itemGrid/itemIcons0
at 22.6 click BagPanel/closeButton
at 23.1 click MainUI/EquipPanel
at 23.6 click ${equip}/buttonParent/currentEquipIcons0
at 24.1 click ${equip}/equipListTrans/rows/equipUiItems1
at 25 press keyboard/escape
at 25.05 release keyboard/escape
at 25.6 click MainUI/PausePanel
at 26.1 click PausePanel/musicSlider
at 26.6 click PausePanel/buttonParent/continueButton
")
file(WRITE ${WORK_DIR}/play.txt "${script}")
run_daynight_ok(out --scene Main --seed 1 --frames 1680 --data-dir ${WORK_DIR}/data --input ${WORK_DIR}/play.txt)

expect_in("${out}" "PausePanel: 资源")
expect_in("${out}" "say: 好耶新装备!")
# Slept back to full health, the wolf back alive; the bone sword took three of the hundred bones.
expect_in("${out}" " hp=120/120 pos=0.0,0.9,1.6 ")
expect_in("${out}" " savepoint=初始之地 panels=MainUI enemies=5/5 kills=1")
expect_in("${out}" ",骨刀:1 equip=武器槽:骨刀,盔甲槽:旧卫衣,")
# The wolf's loot came on top of the hundred: a bone or a moonstone.
if(NOT out MATCHES "兽骨:98,[^ ]*月光石:100[, ]" AND NOT out MATCHES "月光石:101[, ]")
  message(FATAL_ERROR "expected the wolf's loot in the bag:\n${out}")
endif()
expect_in("${out}" "state=Gaming ")
# The centre of the slider is half volume, stored with the settings.
file(STRINGS ${WORK_DIR}/data/SaveStore.db settings REGEX "musicVolume")
expect_in("${settings}" "\"musicVolume\":0.5,")

# The log shows what the screen showed, in order: the fight's damage number and the kill, the loot
# reaching the bag, the save point's panel around the sleep, and the crafting's cost and gain.
set(from 0)
foreach(line "world: night" "hit: Wolf " "death: Wolf" "panel: open SaveBuildPanel" "panel: close SaveBuildPanel"
    "panel: open PausePanel" "bag: +100 兽骨" "panel: close PausePanel" "panel: open BuildEquipPanel"
    "bag: -3 兽骨" "bag: +1 骨刀" "panel: close BuildEquipPanel" "panel: open BagPanel")
  string(SUBSTRING "${out}" ${from} -1 rest)
  string(FIND "${rest}" "[info] ${line}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "expected \"${line}\" after what came before it:\n${out}")
  endif()
  math(EXPR from "${from} + ${at}")
endforeach()
if(NOT out MATCHES "\\[info\\] death: Wolf\n(.*\n)?\\[info\\] bag: \\+1 (兽骨|月光石)\n")
  message(FATAL_ERROR "expected the wolf's loot in the bag after its death:\n${out}")
endif()

# The next run comes back at the health slept to in armour, wearing what the last one wore.
run_daynight_ok(again --scene Main --frames 30 --data-dir ${WORK_DIR}/data)
expect_in("${again}" " hp=120/120 ")
expect_in("${again}" " equip=武器槽:骨刀,盔甲槽:旧卫衣,")

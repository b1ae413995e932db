# The program over damaged data files: a damaged item table ends the start with an error naming the
# file and the cause and exit status 1, never an abort, and before anything is saved; without the
# language table the game goes on, the error logged.
include(${CMAKE_CURRENT_LIST_DIR}/ProgramTest.cmake)
file(REMOVE_RECURSE ${WORK_DIR})
file(MAKE_DIRECTORY ${WORK_DIR})

# damaged(<case> <file> <how>): a copy of the assets with `file` damaged; sets `assets`.
function(damaged case file how)
  set(dir ${WORK_DIR}/${case}/assets)
  file(COPY ${ASSETS}/ DESTINATION ${dir})
  set(path ${dir}/${file})
  file(READ ${ASSETS}/${file} text)
  if(how STREQUAL "cut")
    string(LENGTH "${text}" n)
    math(EXPR half "${n} / 2")
    string(SUBSTRING "${text}" 0 ${half} text)
    file(WRITE ${path} "${text}")
  elseif(how STREQUAL "folder")
    file(REMOVE ${path})
    file(MAKE_DIRECTORY ${path})
  elseif(how STREQUAL "missing")
    file(REMOVE ${path})
  elseif(how STREQUAL "wrong types")
    file(WRITE ${path} "[{\"id\": \"旧卫衣\", \"price\": \"ten\"}]")
  elseif(how STREQUAL "empty")
    file(WRITE ${path} "")
  endif()
  set(assets ${dir} PARENT_SCOPE)
endfunction()

# run_on(<out> <rc> <assets> ARGS...): the program over those assets.
function(run_on out rc_out assets)
  set(first ${PROGRAM})
  set(PROGRAM ${CMAKE_COMMAND} -E env DAYNIGHT_ASSETS=${assets} ${first})
  run_daynight(output rc ${ARGN})
  set(${out} "${output}" PARENT_SCOPE)
  set(${rc_out} ${rc} PARENT_SCOPE)
endfunction()

set(table Item/bagItemMap.json)
foreach(how "cut" "folder" "missing" "wrong types" "empty")
  string(REPLACE " " "-" case "table-${how}")
  damaged(${case} ${table} "${how}")
  set(data ${WORK_DIR}/${case}/data)
  run_on(output rc ${assets} --scene Main --frames 5 --seed 1 --data-dir ${data})
  if(NOT rc EQUAL 1)
    message(FATAL_ERROR "item table ${how}: expected exit status 1, got ${rc}\n${output}")
  endif()
  expect_in("${output}" "[error] cannot start: item table")
  expect_in("${output}" "${assets}/${table}")
  expect_not_in("${output}" "StartGame")
  expect_not_in("${output}" "summary:")
endforeach()
expect_in("${output}" "cannot be read: [json.exception.parse_error.101]")  # the empty table's cause

set(data ${WORK_DIR}/table-folder/data)
run_on(output rc ${WORK_DIR}/table-folder/assets --scene Main --frames 5 --seed 1 --data-dir ${data})
expect_in("${output}" "item table: \"${WORK_DIR}/table-folder/assets/${table}\" is a folder, not a file")

# The start after the table is mended is a first start: nothing was saved by the refused one.
run_on(output rc ${ASSETS} --scene Main --frames 5 --seed 1 --data-dir ${data})
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "mended table: expected exit status 0, got ${rc}\n${output}")
endif()
expect_in("${output}" "新存档")

damaged(lang-cut Lang/Mutilang.json "cut")
run_on(output rc ${assets} --scene Main --frames 5 --seed 1 --data-dir ${WORK_DIR}/lang-cut/data)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "language table cut: expected exit status 0, got ${rc}\n${output}")
endif()
expect_in("${output}" "[error] language table \"${assets}/Lang/Mutilang.json\" cannot be read: ")

# A tree the game goes on without: its enemy stands idle, the refusal names the file and the cause.
damaged(tree-folder AI/Melee_Day.json "folder")
run_on(output rc ${assets} --scene Main --frames 5 --seed 1 --data-dir ${WORK_DIR}/tree-folder/data)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "behaviour tree folder: expected exit status 0, got ${rc}\n${output}")
endif()
expect_in("${output}"
  "Refused behaviour tree \"AI/Melee_Day.json\": there is no such asset (\"${assets}/AI/Melee_Day.json\" is a folder, not a file)")

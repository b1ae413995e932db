# The program over a data folder it cannot use: each case ends with a clear error naming the path and
# exit status 1, never an abort, and before play starts.
include(${CMAKE_CURRENT_LIST_DIR}/ProgramTest.cmake)
file(REMOVE_RECURSE ${WORK_DIR})
file(MAKE_DIRECTORY ${WORK_DIR})

# expect_refused(<case> <fragment> ARGS...): the run exits 1, says `fragment`, and never starts play.
function(expect_refused case fragment)
  run_daynight(output rc ${ARGN})
  if(NOT rc EQUAL 1)
    message(FATAL_ERROR "${case}: expected exit status 1, got ${rc}\n${output}")
  endif()
  expect_in("${output}" "${fragment}")
  expect_not_in("${output}" "StartGame")
endfunction()

file(MAKE_DIRECTORY ${WORK_DIR}/folder/SaveStore.db)
expect_refused("a folder in the store's place"
  "the save store \"${WORK_DIR}/folder/SaveStore.db\" is a folder" --scene Main --frames 5 --data-dir ${WORK_DIR}/folder)

# The same when the launch scene lets the main scene start.
expect_refused("a folder in the store's place, after the logo"
  "the save store \"${WORK_DIR}/folder/SaveStore.db\" is a folder" --frames 240 --data-dir ${WORK_DIR}/folder)

file(MAKE_DIRECTORY ${WORK_DIR}/link)
file(CREATE_LINK ${WORK_DIR}/gone/SaveStore.db ${WORK_DIR}/link/SaveStore.db SYMBOLIC)
expect_refused("a broken link in the store's place"
  "the save store \"${WORK_DIR}/link/SaveStore.db\" is a link to a file that does not exist"
  --scene Main --frames 5 --data-dir ${WORK_DIR}/link)

# A second program on the folder: flock holds the folder's lock while it runs the program.
find_program(FLOCK flock)
if(FLOCK)
  file(MAKE_DIRECTORY ${WORK_DIR}/shared)
  set(first ${PROGRAM})
  set(PROGRAM ${FLOCK} ${WORK_DIR}/shared/DataFolder.lock ${first})
  expect_refused("a folder in use" "the data folder \"${WORK_DIR}/shared\" is in use by another program"
    --scene Main --frames 5 --data-dir ${WORK_DIR}/shared)
  set(PROGRAM ${first})
else()
  message(STATUS "flock not found: the folder-in-use case is not run")
endif()

# Permissions bind only an ordinary user: as root the runs go through setpriv as nobody.
execute_process(COMMAND id -u OUTPUT_VARIABLE uid OUTPUT_STRIP_TRAILING_WHITESPACE)
find_program(SETPRIV setpriv)
if(uid EQUAL 0 AND NOT SETPRIV)
  message(STATUS "root without setpriv: the permission cases are not run")
  return()
endif()
file(MAKE_DIRECTORY ${WORK_DIR}/closed)
if(uid EQUAL 0)
  set(first ${PROGRAM})
  set(PROGRAM ${SETPRIV} --reuid=65534 --regid=65534 --clear-groups ${first})
  execute_process(COMMAND chown -R 65534:65534 ${WORK_DIR})
  # The build may sit where nobody cannot reach it (under /root, say).
  execute_process(COMMAND ${SETPRIV} --reuid=65534 --regid=65534 --clear-groups
    sh -c "test -x '${first}' && test -w '${WORK_DIR}'" RESULT_VARIABLE reachable)
  if(NOT reachable EQUAL 0)
    message(STATUS "nobody cannot reach the build: the permission cases are not run")
    return()
  endif()
endif()

run_daynight_ok(output --scene Main --frames 5 --data-dir ${WORK_DIR}/protected)
file(CHMOD ${WORK_DIR}/protected/SaveStore.db PERMISSIONS OWNER_READ GROUP_READ WORLD_READ)
expect_refused("a read-only store" "the save store \"${WORK_DIR}/protected/SaveStore.db\" is read-only"
  --scene Main --frames 5 --data-dir ${WORK_DIR}/protected)

file(CHMOD ${WORK_DIR}/closed PERMISSIONS OWNER_READ OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
expect_refused("a folder that cannot be written" "the data folder \"${WORK_DIR}/closed\" cannot be written"
  --scene Main --frames 5 --data-dir ${WORK_DIR}/closed)
# Left writable, or the next run's clean-up could not remove it.
file(CHMOD ${WORK_DIR}/closed PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE)

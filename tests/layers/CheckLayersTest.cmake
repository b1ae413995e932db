# Runs the include-layer checker over a small tree with one include planted per case.
#   cmake -DCHECKER=<CheckLayers.cmake> -DWORK_DIR=<scratch folder> -P CheckLayersTest.cmake
# The tree: low <- mid <- high <- applib <- prog (app/), each linking the one before it publicly;
# mid also links hidden privately. Tests under tests/x and tests/y are programs.

set(manifest [==[
set(LAYER_TARGETS low hidden mid high applib prog testx testy)
set(LAYER_TYPE_low STATIC_LIBRARY)
set(LAYER_DIR_low engine/low)
set(LAYER_SOURCES_low engine/low/Low.cpp)
set(LAYER_TYPE_hidden STATIC_LIBRARY)
set(LAYER_DIR_hidden engine/hidden)
set(LAYER_TYPE_mid STATIC_LIBRARY)
set(LAYER_DIR_mid engine/mid)
set(LAYER_LINKS_mid low hidden)
set(LAYER_INTERFACE_LINKS_mid low)
set(LAYER_TYPE_high STATIC_LIBRARY)
set(LAYER_DIR_high engine/high)
set(LAYER_LINKS_high mid)
set(LAYER_INTERFACE_LINKS_high mid)
set(LAYER_TYPE_applib STATIC_LIBRARY)
set(LAYER_DIR_applib app)
set(LAYER_SOURCES_applib app/App.cpp)
set(LAYER_LINKS_applib high)
set(LAYER_INTERFACE_LINKS_applib high)
set(LAYER_TYPE_prog EXECUTABLE)
set(LAYER_DIR_prog app)
set(LAYER_SOURCES_prog app/main.cpp)
set(LAYER_LINKS_prog applib)
set(LAYER_TYPE_testx EXECUTABLE)
set(LAYER_DIR_testx tests/x)
set(LAYER_LINKS_testx high)
set(LAYER_TYPE_testy EXECUTABLE)
set(LAYER_DIR_testy tests/y)
set(LAYER_LINKS_testy high)
]==])

set(tree
  "engine/low/Low.h" "#pragma once\n#include <vector>\n"
  "engine/low/Low.cpp" "#include \"Low.h\"\n#include \"engine/low/Low.h\"\n"
  "engine/hidden/Hidden.h" "#pragma once\n"
  "engine/mid/Mid.h" "#pragma once\n#include \"engine/low/Low.h\"\n"
  "engine/mid/Mid.cpp" "#include \"engine/mid/Mid.h\"\n#include \"engine/hidden/Hidden.h\"\n"
  "engine/high/High.h" "#pragma once\n#include \"engine/mid/Mid.h\"\n  #  include <engine/low/Low.h>\n"
  "app/App.h" "#pragma once\n#include \"engine/high/High.h\"\n"
  "app/App.cpp" "#include \"app/App.h\"\n"
  "app/main.cpp" "#include \"app/App.h\"\n"
  "tests/x/XTest.cpp" "#include \"engine/high/High.h\"\n"
  "tests/y/Fixture.h" "#pragma once\n")

set(failures "")

# check(<case> <file> <planted line> <allowed crossings> <expected output, or "" for a pass>)
function(check name file line allow expected)
  file(REMOVE_RECURSE "${WORK_DIR}")
  set(files ${tree})
  while(files)
    list(POP_FRONT files path text)
    file(WRITE "${WORK_DIR}/${path}" "${text}")
  endwhile()
  if(NOT file STREQUAL "")
    file(APPEND "${WORK_DIR}/${file}" "${line}\n")
  endif()
  file(WRITE "${WORK_DIR}/layers.cmake"
    "set(LAYER_ROOT [==[${WORK_DIR}]==])\nset(LAYER_ALLOW [==[${allow}]==])\n${manifest}")
  execute_process(COMMAND ${CMAKE_COMMAND} -DMANIFEST=${WORK_DIR}/layers.cmake -P ${CHECKER}
    OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE rc)
  set(out "${out}${err}")
  if(expected STREQUAL "")
    if(NOT rc EQUAL 0)
      string(APPEND failures "${name}: expected a pass, got:\n${out}\n")
    endif()
  else()
    string(FIND "${out}" "${expected}" at)
    if(rc EQUAL 0 OR at EQUAL -1)
      string(APPEND failures "${name}: expected a failure saying\n  ${expected}\ngot (exit ${rc}):\n${out}\n")
    endif()
  endif()
  set(failures "${failures}" PARENT_SCOPE)
endfunction()

check("the tree as it is" "" "" "" "")
check("an include of the layer above" engine/low/Low.h [[#include "engine/mid/Mid.h"]] ""
  [[engine/low/Low.h: #include "engine/mid/Mid.h" is in engine/mid/ of mid, which low does not link]])
check("a relative path out of the folder" engine/low/Low.cpp [[#include "../high/High.h"]] ""
  [[engine/low/Low.cpp: #include "../high/High.h" is in engine/high/ of high, which low does not link]])
check("a private link of a dependency" engine/high/High.h [[#include "engine/hidden/Hidden.h"]] ""
  [[engine/high/High.h: #include "engine/hidden/Hidden.h" is in engine/hidden/ of hidden, which high does not link]])
check("a program's folder from a library" engine/high/High.h [[#include <app/App.h>]] ""
  [[engine/high/High.h: #include <app/App.h> is in app/ of applib, which high does not link]])
check("the program's own source" app/main.cpp [[#include "engine/low/Low.h"]] "" "")
check("a header shared between test programs" tests/x/XTest.cpp [[#include "tests/y/Fixture.h"]] "" "")
check("an allowed crossing" engine/low/Low.h [[#include "engine/mid/Mid.h"]] "engine/low/Low.h:engine/mid/Mid.h" "")
check("an allowed crossing that is gone" "" "" "engine/low/Low.h:engine/mid/Mid.h"
  [[allowed crossing "engine/low/Low.h:engine/mid/Mid.h" no longer happens]])

file(REMOVE_RECURSE "${WORK_DIR}")
if(NOT failures STREQUAL "")
  message(FATAL_ERROR "${failures}")
endif()

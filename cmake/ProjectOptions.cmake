# Shared compile settings and the helpers every folder's CMakeLists uses.

find_program(CCACHE_PROGRAM ccache)
if(CCACHE_PROGRAM)
  set(CMAKE_CXX_COMPILER_LAUNCHER ${CCACHE_PROGRAM})
endif()

find_program(MOLD_PROGRAM mold)
if(MOLD_PROGRAM AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  add_link_options(-fuse-ld=mold)
endif()

if(DAYNIGHT_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
endif()

set(DAYNIGHT_WARNINGS -Wall -Wextra -Wpedantic -Wshadow)
# g++ 12 at -O2 and above reports overlapping copies inside std::string's operator+ that cannot happen
# (GCC bug 105329); the warning is off for that compiler only.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
  list(APPEND DAYNIGHT_WARNINGS -Wno-restrict)
endif()
if(DAYNIGHT_WERROR)
  list(APPEND DAYNIGHT_WARNINGS -Werror)
endif()

# Adds every existing subfolder of the current folder that has a CMakeLists.txt, in the given order.
macro(daynight_add_subdirectories)
  foreach(dir ${ARGN})
    if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/CMakeLists.txt)
      add_subdirectory(${dir})
    endif()
  endforeach()
endmacro()

# daynight_library(<target> SOURCES ... DEPS ... [ENGINE])
# ENGINE turns on the stricter conversion warnings of the engine layer.
function(daynight_library target)
  cmake_parse_arguments(ARG "ENGINE" "" "SOURCES;DEPS" ${ARGN})
  add_library(${target} STATIC ${ARG_SOURCES})
  target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${target} PUBLIC ${ARG_DEPS})
  target_compile_options(${target} PRIVATE ${DAYNIGHT_WARNINGS})
  if(ARG_ENGINE)
    target_compile_options(${target} PRIVATE -Wconversion -Wno-sign-conversion)
  endif()
endfunction()

# daynight_test(<target> SOURCES ... DEPS ...): one test executable, registered with CTest.
function(daynight_test target)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${target} ${ARG_SOURCES})
  target_link_libraries(${target} PRIVATE ${ARG_DEPS} test_support GTest::gmock GTest::gtest_main)
  target_compile_options(${target} PRIVATE ${DAYNIGHT_WARNINGS})
  add_test(NAME ${target} COMMAND ${target})
  set_tests_properties(${target} PROPERTIES
    ENVIRONMENT "DAYNIGHT_ASSETS=${PROJECT_SOURCE_DIR}/assets;TZ=UTC"
    TIMEOUT 300)
endfunction()

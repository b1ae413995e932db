# The include layers: a file may include only from the folders of the targets its own target links,
# directly or through what those link. Every target sees the whole repository as its include path, so
# the compiler alone would let an upward include through; the test "include_layers" runs
# CheckLayers.cmake over the sources instead. daynight_write_layer_manifest() tells it what each target
# is: call it once at the end of the top-level CMakeLists.txt, after every target exists.

set(DAYNIGHT_LAYER_MANIFEST ${PROJECT_BINARY_DIR}/layers.cmake)

# Upward includes on their way out, each "<file>:<included path as written>". An entry that no longer
# matches a crossing include fails the check, so none outlives its cause.
set(DAYNIGHT_LAYER_ALLOW)

function(_daynight_targets_below dir out)
  get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(sub ${subdirs})
    _daynight_targets_below(${sub} more)
    list(APPEND targets ${more})
  endforeach()
  set(${out} ${targets} PARENT_SCOPE)
endfunction()

# Writes, for every library and executable of the project: its type, folder, sources, and the project
# targets it links (LINK_LIBRARIES) and passes on to its users (INTERFACE_LINK_LIBRARIES). Paths are
# relative to the source folder; a link-only entry passes on no include folders and is left out.
function(daynight_write_layer_manifest)
  _daynight_targets_below(${PROJECT_SOURCE_DIR} all)
  set(targets)
  foreach(t ${all})
    get_target_property(type ${t} TYPE)
    get_target_property(dir ${t} SOURCE_DIR)
    cmake_path(IS_PREFIX PROJECT_SOURCE_DIR ${dir} ours)
    cmake_path(IS_PREFIX PROJECT_BINARY_DIR ${dir} fetched)  # a package built along
    if(type MATCHES "_LIBRARY$|^EXECUTABLE$" AND ours AND NOT fetched)
      list(APPEND targets ${t})
    endif()
  endforeach()

  set(text "# Written by daynight_write_layer_manifest (cmake/Layers.cmake); read by CheckLayers.cmake.\n")
  string(APPEND text "set(LAYER_ROOT [==[${PROJECT_SOURCE_DIR}]==])\n")
  string(APPEND text "set(LAYER_TARGETS [==[${targets}]==])\n")
  string(APPEND text "set(LAYER_ALLOW [==[${DAYNIGHT_LAYER_ALLOW}]==])\n")
  foreach(t ${targets})
    get_target_property(type ${t} TYPE)
    get_target_property(dir ${t} SOURCE_DIR)
    file(RELATIVE_PATH dir ${PROJECT_SOURCE_DIR} ${dir})
    set(sources)
    get_property(listed TARGET ${t} PROPERTY SOURCES)
    foreach(s ${listed})
      if(s MATCHES "\\$<")
        continue()
      endif()
      cmake_path(ABSOLUTE_PATH s BASE_DIRECTORY ${PROJECT_SOURCE_DIR}/${dir} NORMALIZE)
      cmake_path(IS_PREFIX PROJECT_BINARY_DIR ${s} generated)
      file(RELATIVE_PATH s ${PROJECT_SOURCE_DIR} ${s})
      if(NOT generated AND NOT s MATCHES "^\\.\\./")
        list(APPEND sources ${s})
      endif()
    endforeach()
    foreach(property LINK_LIBRARIES INTERFACE_LINK_LIBRARIES)
      set(${property})
      get_property(linked TARGET ${t} PROPERTY ${property})
      foreach(d ${linked})
        if(TARGET ${d})
          get_target_property(aliased ${d} ALIASED_TARGET)
          if(aliased)
            set(d ${aliased})
          endif()
        endif()
        if(d IN_LIST targets)
          list(APPEND ${property} ${d})
        endif()
      endforeach()
    endforeach()
    string(APPEND text "set(LAYER_TYPE_${t} ${type})\n"
      "set(LAYER_DIR_${t} [==[${dir}]==])\n"
      "set(LAYER_SOURCES_${t} [==[${sources}]==])\n"
      "set(LAYER_LINKS_${t} [==[${LINK_LIBRARIES}]==])\n"
      "set(LAYER_INTERFACE_LINKS_${t} [==[${INTERFACE_LINK_LIBRARIES}]==])\n")
  endforeach()
  file(WRITE ${DAYNIGHT_LAYER_MANIFEST} "${text}")
endfunction()

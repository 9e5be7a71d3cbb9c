# Fails when a file includes a header of a layer above its own.
#
#   cmake -DSOURCE_DIR=<folder holding src/ and sim/> [-DQT_GUI_HEADER_DIRS=<dir>|<dir>] -P check_layers.cmake
#
# The layers, lowest first: core, model, session, gui, app. A file under
# src/<layer>/ may include "<layer>/..." and the layers below it; the
# simulator (sim/) may include core and model and itself. Core and model use
# no Qt at all; the session layer uses no header of QtGui or QtWidgets (the
# folders listed in QT_GUI_HEADER_DIRS, separated by |).

cmake_minimum_required(VERSION 3.25)

set(layers core model session gui app)

if(NOT SOURCE_DIR)
  message(FATAL_ERROR "SOURCE_DIR is not set")
endif()
get_filename_component(SOURCE_DIR "${SOURCE_DIR}" ABSOLUTE)

set(gui_headers "")
string(REPLACE "|" ";" gui_header_dirs "${QT_GUI_HEADER_DIRS}")
foreach(dir IN LISTS gui_header_dirs)
  file(GLOB names RELATIVE ${dir} ${dir}/Q*)
  list(APPEND gui_headers ${names})
endforeach()

set(violations "")

# Checks one file of the layer with rank `rank` (index in `layers`; the
# simulator counts as model). `own` is a folder name the file may include too.
function(check_file file rank own qt_rule)
  file(STRINGS ${file} lines REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"]")
  foreach(line IN LISTS lines)
    if(line MATCHES "#[ \t]*include[ \t]*\"([A-Za-z_]+)/")
      set(top ${CMAKE_MATCH_1})
      list(FIND layers ${top} target_rank)
      if(target_rank GREATER rank OR (top STREQUAL "sim" AND NOT own STREQUAL "sim"))
        list(APPEND violations "${file}: ${line}")
      endif()
    elseif(line MATCHES "#[ \t]*include[ \t]*<(Qt[A-Za-z]*/)?(Q[A-Za-z]+)>")
      set(module "${CMAKE_MATCH_1}")
      set(header ${CMAKE_MATCH_2})
      if(qt_rule STREQUAL "none")
        list(APPEND violations "${file}: ${line} (no Qt in this layer)")
      elseif(qt_rule STREQUAL "core" AND (header IN_LIST gui_headers OR
             module MATCHES "^Qt(Gui|Widgets|Multimedia)/"))
        list(APPEND violations "${file}: ${line} (no QtGui or QtWidgets in this layer)")
      endif()
    endif()
  endforeach()
  set(violations ${violations} PARENT_SCOPE)
endfunction()

set(checked 0)
foreach(layer IN LISTS layers)
  list(FIND layers ${layer} rank)
  if(layer STREQUAL "core" OR layer STREQUAL "model")
    set(qt_rule none)
  elseif(layer STREQUAL "session")
    set(qt_rule core)
  else()
    set(qt_rule any)
  endif()
  file(GLOB_RECURSE files ${SOURCE_DIR}/src/${layer}/*.h ${SOURCE_DIR}/src/${layer}/*.cpp)
  foreach(file IN LISTS files)
    check_file(${file} ${rank} ${layer} ${qt_rule})
    math(EXPR checked "${checked} + 1")
  endforeach()
endforeach()

# Files of src/ outside the five layer folders have no layer to be checked against.
file(GLOB_RECURSE stray ${SOURCE_DIR}/src/*.h ${SOURCE_DIR}/src/*.cpp)
foreach(file IN LISTS stray)
  file(RELATIVE_PATH relative ${SOURCE_DIR}/src ${file})
  string(REGEX MATCH "^[^/]+" top "${relative}")
  if(NOT top IN_LIST layers)
    list(APPEND violations "${file}: outside the layer folders ${layers}")
  endif()
endforeach()

file(GLOB_RECURSE sim_files ${SOURCE_DIR}/sim/*.h ${SOURCE_DIR}/sim/*.cpp)
foreach(file IN LISTS sim_files)
  check_file(${file} 1 sim any)
endforeach()

if(violations)
  list(LENGTH violations count)
  list(JOIN violations "\n  " text)
  message(FATAL_ERROR "${count} include(s) against the layering:\n  ${text}")
endif()
message(STATUS "layering: ${checked} files of src/ include only their own layer and the ones below")

# The layers of src/, checked: every #include "..." of every file against
# the folders its own folder may include (HACKING.md draws the same picture),
# and the platform's and the server's own headers only in their forms.
#   cmake -DSRC=path/to/src -P tools/check_layers.cmake
# Fails with every include against the layers listed; fails too when it
# finds no file or no include, so that it never passes by reading nothing.
cmake_minimum_required(VERSION 3.25)
if(NOT SRC OR NOT IS_DIRECTORY "${SRC}")
  message(FATAL_ERROR "check_layers: SRC (${SRC}) is no folder")
endif()

# Who may include whom. A name ending in / is a folder (its own files, not
# those of its subfolders); any other name is one file.
set(base base/)
set(platform base/ platform/)
set(platform/sdl ${platform} platform/sdl/)
set(platform/web ${platform} platform/web/)
set(platform/headless ${platform} platform/headless/)
set(platform/win ${platform} platform/win/)
set(assets ${platform} assets/)
set(match ${platform} assets/catalogue_index.h match/)
set(replay ${platform} assets/ match/ replay/)
set(net/wire base/ match/ net/wire/)
set(net/transport ${platform} net/transport/)
set(net/client ${replay} net/wire/ net/client/)
set(net/relay ${replay} net/wire/ net/transport/ net/relay/)
set(relay ${replay} net/wire/ net/transport/ net/relay/ relay/)
set(persistence ${platform} persistence/)
# The screens read the shell's game state, its action states and the players'
# settings: one layer, the game's, in two folders.
set(screens ${replay} screens/ shell/game_state.h shell/input_bindings.h shell/player_settings.h)
set(shell ${replay} persistence/ screens/ shell/ net/wire/ net/client/ net/relay/ net/transport/)
# The programs' entries put a game together with the forms of a platform.
set(program ${shell} platform/sdl/ platform/web/ platform/headless/ platform/win/ program/)

# Headers of a platform or a library that only some folders may include.
# Each rule: a pattern, then the folders (separated by |) that may.
set(system_rules
  "^(SDL|X11/|fontconfig/)" "platform/sdl"
  "^emscripten/" "platform/web|program"
  "^windows\\.h$" "platform/win"
  "^boost/" "net/transport")

# The folder a path under src/ belongs to: its first part, or its first two
# in the folders that have layers of their own (platform/sdl, net/wire, ...).
function(layer_of path out)
  string(REGEX MATCH "^(platform|net)/(sdl|web|headless|win|wire|client|relay|transport)/" two "${path}")
  if(two)
    string(REGEX REPLACE "/$" "" two "${two}")
    set(${out} "${two}" PARENT_SCOPE)
  else()
    string(REGEX MATCH "^[^/]+" one "${path}")
    set(${out} "${one}" PARENT_SCOPE)
  endif()
endfunction()

function(allowed from target out)
  set(${out} FALSE PARENT_SCOPE)
  foreach(entry ${${from}})
    if(entry MATCHES "/$")
      string(FIND "${target}" "${entry}" at)
      string(LENGTH "${entry}" n)
      set(rest "/")
      if(at EQUAL 0)
        string(SUBSTRING "${target}" ${n} -1 rest)
      endif()
      if(NOT rest MATCHES "/")
        set(${out} TRUE PARENT_SCOPE)
        return()
      endif()
    elseif(target STREQUAL entry)
      set(${out} TRUE PARENT_SCOPE)
      return()
    endif()
  endforeach()
endfunction()

file(GLOB_RECURSE files RELATIVE "${SRC}" "${SRC}/*.h" "${SRC}/*.cpp")
list(LENGTH files count)
if(count EQUAL 0)
  message(FATAL_ERROR "check_layers: no source file under ${SRC}: nothing was checked")
endif()

set(wrong "")
set(includes 0)
foreach(file ${files})
  layer_of("${file}" from)
  if(NOT DEFINED ${from})
    list(APPEND wrong "${file}: the folder ${from} has no rule in check_layers.cmake")
    continue()
  endif()
  file(STRINGS "${SRC}/${file}" lines REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"]")
  foreach(line ${lines})
    math(EXPR includes "${includes} + 1")
    if(line MATCHES "\"([^\"]+)\"")
      set(target "${CMAKE_MATCH_1}")
      if(NOT target MATCHES "/")
        list(APPEND wrong "${file}: #include \"${target}\" names no folder (includes start at src/)")
        continue()
      endif()
      allowed(${from} "${target}" ok)
      if(NOT ok)
        list(APPEND wrong "${file}: ${from} may not include ${target}")
      endif()
    elseif(line MATCHES "<([^>]+)>")
      set(target "${CMAKE_MATCH_1}")
      set(rules ${system_rules})
      while(rules)
        list(POP_FRONT rules pattern folders)
        string(REPLACE "|" ";" may "${folders}")
        if(target MATCHES "${pattern}" AND NOT from IN_LIST may)
          list(APPEND wrong "${file}: only ${folders} may include <${target}>")
        endif()
      endwhile()
    endif()
  endforeach()
endforeach()

if(includes EQUAL 0)
  message(FATAL_ERROR "check_layers: ${count} files but no #include in them: nothing was checked")
endif()
if(wrong)
  list(LENGTH wrong n)
  list(JOIN wrong "\n  " text)
  message(FATAL_ERROR "check_layers: ${n} include(s) against the layers:\n  ${text}")
endif()
message(STATUS "check_layers: ${count} files, ${includes} includes, all along the layers")

# Fails when a layer that runs without a terminal links, directly or through another library, the console,
# the shell, the panel, the game or a terminal library. LINKED: "LAYER=LIB,LIB,...;..." as the build
# worked it out.
cmake_minimum_required(VERSION 3.20)
set(faults "")
foreach(entry ${LINKED})
  string(REGEX MATCH "^[^=]+" layer "${entry}")
  string(REGEX REPLACE "^[^=]+=" "" libraries "${entry}")
  string(REPLACE "," ";" libraries "${libraries}")
  foreach(library ${libraries})
    if(library MATCHES "^(console|shell|panel|game)$" OR library MATCHES "curses|tinfo")
      list(APPEND faults "${layer} links ${library}")
    endif()
  endforeach()
endforeach()
if(faults)
  string(REPLACE ";" "\n  " shown "${faults}")
  message(FATAL_ERROR "Layers that run without a terminal link what needs one:\n  ${shown}")
endif()

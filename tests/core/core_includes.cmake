# Fails when a file of the core or of a layer that runs without a terminal includes a header from a layer
# it must not see. The core (syntax/, engine/), the proof (prove/), the list files (files/) and the command
# line (cli/) see nothing of the console's screen and terminal, the shell, the panel or a terminal library;
# the plain text type and the number formatting are the only headers of console/ they may use. Each folder
# may include only the folders listed with it.
cmake_minimum_required(VERSION 3.20)
set(allowed_console "console/text.h;console/number_text.h")
set(project_folders "console;syntax;files;engine;prove;shell;panel;cli;game;programs;tests")
set(may_include_syntax "syntax")
set(may_include_engine "engine;syntax")
set(may_include_prove "prove;engine;syntax")
set(may_include_files "files;syntax")
set(may_include_cli "cli;files;prove;engine;syntax")
set(faults "")
foreach(folder syntax engine prove files cli)
  file(GLOB sources ${SOURCE_DIR}/${folder}/*.h ${SOURCE_DIR}/${folder}/*.cpp)
  foreach(path ${sources})
    file(STRINGS ${path} includes REGEX "^[ \t]*#[ \t]*include")
    foreach(line ${includes})
      string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*[<\"]([^>\"]+)[>\"].*" "\\1" header "${line}")
      string(REGEX MATCH "^[^/]+" top "${header}")
      if(header MATCHES "curses|term\\.h")
        list(APPEND faults "${path}: ${header}")
      elseif(header IN_LIST allowed_console OR NOT header MATCHES "/" OR NOT top IN_LIST project_folders)
        # The console's plain types, headers of no folder (the standard library, the version) and the
        # system's own.
      elseif(NOT top IN_LIST may_include_${folder})
        list(APPEND faults "${path}: ${header}")
      endif()
    endforeach()
  endforeach()
endforeach()
if(faults)
  string(REPLACE ";" "\n  " shown "${faults}")
  message(FATAL_ERROR "Headers from layers these files must not see:\n  ${shown}")
endif()

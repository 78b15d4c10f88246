# The record of an install, which "make uninstall" reads: every file the install copied and every directory
# it had to create. The install script of the build tree includes this file. The record of an install into
# ROOT (DESTDIR and the prefix together) is build/install-records/<MD5 of ROOT>.txt, so that installs into
# different places (a staging directory of the tests beside /usr/local) keep records of their own.
#
# A CMake list is a string cut at every ";", so a place whose name holds one would fall apart in a list.
# Paths go through lists here with each of their own ";" hidden as the unit separator, a byte that no path
# given on a command line holds, and get it back where they are used.
string(ASCII 31 omrix_hidden_semicolon)

function(omrix_hide_semicolons text out)
  string(REPLACE ";" "${omrix_hidden_semicolon}" text "${text}")
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

function(omrix_show_semicolons text out)
  string(REPLACE "${omrix_hidden_semicolon}" ";" text "${text}")
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

# The lines of a file that begin with "/", as a list of paths with their ";" hidden.
function(omrix_read_paths file out)
  file(READ "${file}" text)
  omrix_hide_semicolons("${text}" text)
  string(REPLACE "\n" ";" lines "${text}")
  list(FILTER lines INCLUDE REGEX "^/")
  set(${out} "${lines}" PARENT_SCOPE)
endfunction()

# Where an install with this DESTDIR and this prefix puts its files: absolute, normalised and without a
# trailing slash, so that install and uninstall name the same place the same way.
function(omrix_install_root prefix out)
  set(root "$ENV{DESTDIR}${prefix}")
  cmake_path(ABSOLUTE_PATH root NORMALIZE)
  string(REGEX REPLACE "(.)/+$" "\\1" root "${root}")
  set(${out} "${root}" PARENT_SCOPE)
endfunction()

function(omrix_install_record_file records root out)
  string(MD5 key "${root}")
  set(${out} "${records}/${key}.txt" PARENT_SCOPE)
endfunction()

# Before anything is copied: which of the directories given (relative to the root) and of their parents
# are not there yet. They go into OMRIX_DIRS_CREATED of the install script, their ";" hidden.
function(omrix_note_missing_dirs)
  omrix_install_root("${CMAKE_INSTALL_PREFIX}" root)
  set(missing "")
  foreach(dir IN LISTS ARGN)
    set(dir "${root}/${dir}")
    while(NOT EXISTS "${dir}")
      omrix_hide_semicolons("${dir}" hidden)
      list(APPEND missing "${hidden}")
      cmake_path(GET dir PARENT_PATH dir)
    endwhile()
  endforeach()
  list(REMOVE_DUPLICATES missing)
  set(OMRIX_DIRS_CREATED "${missing}" PARENT_SCOPE)
endfunction()

# After the last file: the record. First the files of CMake's install manifest with DESTDIR in front, then
# the directories created, each ending in "/". What the record of an earlier install into the same place
# held is kept, so installing twice does not forget the directories the first install made.
function(omrix_write_install_record records)
  omrix_install_root("${CMAKE_INSTALL_PREFIX}" root)
  omrix_install_record_file("${records}" "${root}" record)
  # Every file of the manifest lies under the prefix: a ";" inside the prefix is part of a name, every
  # other one separates two files.
  omrix_hide_semicolons("${CMAKE_INSTALL_PREFIX}" prefix)
  string(REPLACE "${CMAKE_INSTALL_PREFIX}" "${prefix}" manifest "${CMAKE_INSTALL_MANIFEST_FILES}")
  omrix_hide_semicolons("$ENV{DESTDIR}" destdir)
  set(lines "")
  foreach(file IN LISTS manifest)
    set(file "${destdir}${file}")
    cmake_path(ABSOLUTE_PATH file NORMALIZE)
    list(APPEND lines "${file}")
  endforeach()
  foreach(dir IN LISTS OMRIX_DIRS_CREATED)
    list(APPEND lines "${dir}/")
  endforeach()
  if(EXISTS "${record}")
    omrix_read_paths("${record}" earlier)
    list(APPEND lines ${earlier})
  endif()
  list(REMOVE_DUPLICATES lines)
  list(JOIN lines "\n" text)
  omrix_show_semicolons("${text}" text)
  file(WRITE "${record}" "# installed into ${root}\n${text}\n")
endfunction()

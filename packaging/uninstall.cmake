# make uninstall: removes what the install into DESTDIR and PREFIX (with DESTDIR taken from the environment,
# as the install does) wrote down in its record under RECORDS, then the directories that install created,
# deepest first, as far as they are empty, and last the record.
#   DESTDIR=... cmake -D PREFIX=/usr/local -D RECORDS=build/install-records -P packaging/uninstall.cmake
include(${CMAKE_CURRENT_LIST_DIR}/install_record.cmake)

omrix_install_root("${PREFIX}" root)
omrix_install_record_file("${RECORDS}" "${root}" record)
if(NOT EXISTS "${record}")
  message(FATAL_ERROR "Nothing to uninstall: this build tree has installed nothing into ${root}")
endif()

omrix_read_paths("${record}" paths)
set(files "${paths}")
list(FILTER files EXCLUDE REGEX "/$")
set(dirs "${paths}")
list(FILTER dirs INCLUDE REGEX "/$")
foreach(file IN LISTS files)
  omrix_show_semicolons("${file}" file)
  if(EXISTS "${file}" OR IS_SYMLINK "${file}")
    message(STATUS "Removing: ${file}")
    file(REMOVE "${file}")
  else()
    message(STATUS "Already gone: ${file}")
  endif()
endforeach()

# rmdir removes a directory only when it is empty, in one step: nothing put there meanwhile is lost.
function(omrix_remove_if_empty dir)
  execute_process(COMMAND rmdir -- "${dir}" RESULT_VARIABLE failed OUTPUT_QUIET ERROR_QUIET)
  set(removed NO PARENT_SCOPE)
  if(NOT failed)
    set(removed YES PARENT_SCOPE)
  endif()
endfunction()

# A directory sorts after its parent, so in descending order every directory comes before its parent.
list(SORT dirs ORDER DESCENDING)
foreach(dir IN LISTS dirs)
  omrix_show_semicolons("${dir}" dir)
  string(REGEX REPLACE "/$" "" dir "${dir}")
  if(IS_DIRECTORY "${dir}")
    omrix_remove_if_empty("${dir}")
    if(removed)
      message(STATUS "Removing: ${dir}")
    else()
      message(STATUS "Kept, not empty: ${dir}")
    endif()
  endif()
endforeach()

file(REMOVE "${record}")
omrix_remove_if_empty("${RECORDS}")

# Run at install time: copies every DLL that the installed programs and
# plugins load, and the DLLs those load, from the folders of the cross-built
# libraries and the compiler's run-time. A DLL found in none of them is the
# system's (KERNEL32.dll, SHELL32.dll, ...) and stays out. The DLLs the
# programs load while they run (LoadLibrary), which no import names, are
# given by name and must be found.
#
# CMake's own runtime-dependency search is not used: on a Linux host it looks
# for the names it has lowercased ("qt6core.dll"), which the case-sensitive
# file system does not have.
#
# Expects: FOTOSCHLANK_OBJDUMP, FOTOSCHLANK_DLL_DIRS (a list),
# FOTOSCHLANK_DLL_DESTINATION, FOTOSCHLANK_DLL_USERS (the files to start from,
# may be empty), FOTOSCHLANK_DLL_LOADED (names of DLLs loaded at run time, may
# be empty).

# The DLLs a PE file imports, as written in it.
function(fotoschlank_imports file out)
  execute_process(COMMAND ${FOTOSCHLANK_OBJDUMP} -p ${file} OUTPUT_VARIABLE dump RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "objdump cannot read ${file}")
  endif()
  string(REGEX MATCHALL "DLL Name: [^\n]+" lines "${dump}")
  set(names)
  foreach(line IN LISTS lines)
    string(REGEX REPLACE "DLL Name: +" "" name "${line}")
    string(STRIP "${name}" name)
    list(APPEND names ${name})
  endforeach()
  set(${out} ${names} PARENT_SCOPE)
endfunction()

# Where a DLL lies, its name compared without case as Windows does; "" when
# in none of the folders.
function(fotoschlank_find_dll name out)
  string(TOLOWER "${name}" wanted)
  foreach(dir IN LISTS FOTOSCHLANK_DLL_DIRS)
    file(GLOB candidates "${dir}/*.dll")
    foreach(candidate IN LISTS candidates)
      get_filename_component(candidate_name "${candidate}" NAME)
      string(TOLOWER "${candidate_name}" candidate_lower)
      if(candidate_lower STREQUAL wanted)
        set(${out} "${candidate}" PARENT_SCOPE)
        return()
      endif()
    endforeach()
  endforeach()
  set(${out} "" PARENT_SCOPE)
endfunction()

set(pending ${FOTOSCHLANK_DLL_USERS})
set(seen)

# Copies the DLL of that name, unless done before, and walks its imports in
# turn; a name in none of the folders is the system's.
macro(fotoschlank_take_dll name)
  string(TOLOWER "${name}" key)
  list(FIND seen "${key}" known)
  if(known EQUAL -1)
    list(APPEND seen ${key})
    fotoschlank_find_dll("${name}" dll)
    if(dll)
      file(INSTALL DESTINATION "${FOTOSCHLANK_DLL_DESTINATION}" TYPE SHARED_LIBRARY FILES "${dll}"
           FOLLOW_SYMLINK_CHAIN)
      list(APPEND pending "${dll}")
    endif()
  endif()
endmacro()

foreach(name IN LISTS FOTOSCHLANK_DLL_LOADED)
  fotoschlank_find_dll("${name}" loaded_dll)
  if(NOT loaded_dll)
    message(FATAL_ERROR "${name}, which the programs load at run time, is in none of: ${FOTOSCHLANK_DLL_DIRS}")
  endif()
  fotoschlank_take_dll("${name}")
endforeach()
while(pending)
  list(POP_FRONT pending file)
  fotoschlank_imports("${file}" imports)
  foreach(name IN LISTS imports)
    fotoschlank_take_dll("${name}")
  endforeach()
endwhile()

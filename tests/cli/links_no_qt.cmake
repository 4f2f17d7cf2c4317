# Fails when the tool named by TOOL needs Qt or ICU at its start: linking them
# costs every run of the tool more than a small photo's work. OBJDUMP reads
# the ELF or PE imports.
execute_process(COMMAND ${OBJDUMP} -p ${TOOL} OUTPUT_VARIABLE dump RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "${OBJDUMP} kann ${TOOL} nicht lesen")
endif()
string(REGEX MATCHALL "(NEEDED|DLL Name:)[ \t]+[^\r\n]+" needed "${dump}")
if(NOT needed)
  message(FATAL_ERROR "keine Bibliotheken in ${TOOL} gefunden: falsches objdump?")
endif()
foreach(line IN LISTS needed)
  if(line MATCHES "[Qq]t6|icu")
    message(FATAL_ERROR "${TOOL} braucht beim Start ${line}")
  endif()
endforeach()
message(STATUS "${TOOL}: ${needed}")

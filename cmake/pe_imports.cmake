# r10_pe_imports(OBJDUMP BINARY OUT): the DLL names in the import table of the Windows binary, as
# objdump -p lists them ("DLL Name: …"). Included by the scripts that read them.
function(r10_pe_imports objdump binary out)
  execute_process(COMMAND ${objdump} -p ${binary} OUTPUT_VARIABLE headers RESULT_VARIABLE result)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "objdump cannot read ${binary}")
  endif()
  string(REGEX MATCHALL "DLL Name: [^\n]+" imports "${headers}")
  list(TRANSFORM imports REPLACE "^DLL Name: " "")
  set(${out} ${imports} PARENT_SCOPE)
endfunction()

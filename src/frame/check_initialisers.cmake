# Fails unless every dynamic initialiser of LIBRARY registers Qt resources: loading the module must
# build no object and run none of its code. A namespace-scope object with a constructor or a
# destructor (a QString, a QStringList, a static member such as "static inline const QString")
# adds an initialiser; use a constexpr value (QLatin1StringView, std::array of literals) or a
# function returning the value instead.
#
# The initialisers are read twice: their names from the symbol table (nm), and their number from
# the size of the table the loader runs, so that one without a name is not missed: the .init_array
# section of an ELF library (-DREADELF=...), the span from __CTOR_LIST__ to __DTOR_LIST__ in a
# Windows DLL (-DOBJDUMP=..., MinGW's constructor list, with its -1 head and its 0 end).
execute_process(COMMAND ${NM} ${LIBRARY} OUTPUT_VARIABLE symbols RESULT_VARIABLE result)
if(NOT result EQUAL 0 OR symbols STREQUAL "")
  message(FATAL_ERROR "nm cannot read the symbols of ${LIBRARY} (stripped?)")
endif()
string(REGEX MATCHALL "_GLOBAL__sub_I_[^\n]*" initialisers "${symbols}")
set(unexpected)
foreach(initialiser IN LISTS initialisers)
  # Named after the resource file (ELF) or its first function (PE).
  if(NOT initialiser MATCHES "^_GLOBAL__sub_I_(qrc_|_Z[0-9]+qInitResources_)")
    list(APPEND unexpected ${initialiser})
  endif()
endforeach()
if(unexpected)
  message(FATAL_ERROR "${LIBRARY} runs code when it loads: ${unexpected}")
endif()

set(entries 0)
if(READELF)
  execute_process(COMMAND ${READELF} -W -S ${LIBRARY} OUTPUT_VARIABLE sections RESULT_VARIABLE result)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "readelf failed on ${LIBRARY}")
  endif()
  if(sections MATCHES "\\.init_array +[A-Z_]+ +[0-9a-f]+ +[0-9a-f]+ +([0-9a-f]+)")
    math(EXPR entries "0x${CMAKE_MATCH_1} / ${POINTER_SIZE}")
  endif()
else()
  if(NOT symbols MATCHES "([0-9a-f]+) T _*__CTOR_LIST__\n" )
    message(FATAL_ERROR "${LIBRARY} has no constructor list (__CTOR_LIST__)")
  endif()
  set(head ${CMAKE_MATCH_1})
  if(NOT symbols MATCHES "([0-9a-f]+) T _*__DTOR_LIST__\n")
    message(FATAL_ERROR "${LIBRARY} has no destructor list (__DTOR_LIST__)")
  endif()
  math(EXPR entries "(0x${CMAKE_MATCH_1} - 0x${head}) / ${POINTER_SIZE} - 2")
endif()
list(LENGTH initialisers named)
# The C runtime's own entry (frame_dummy, MinGW's frame registration) comes on top of the named ones.
math(EXPR allowed "${named} + 1")
if(entries GREATER allowed)
  message(FATAL_ERROR "${LIBRARY} has ${entries} load-time initialisers, ${allowed} expected")
endif()

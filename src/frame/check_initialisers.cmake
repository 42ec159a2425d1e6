# Fails unless every dynamic initialiser of LIBRARY registers Qt resources: loading the module must
# build no object and run none of its code. A namespace-scope object with a constructor or a
# destructor (a QString, a QStringList, a static member such as "static inline const QString")
# adds an initialiser; use a constexpr value (QLatin1StringView, std::array of literals) or a
# function returning the value instead.
#
# The initialisers are read twice: their names from the symbol table (nm), and their number from
# the size of the .init_array section (readelf), so that one without a name is not missed.
execute_process(COMMAND ${NM} ${LIBRARY} OUTPUT_VARIABLE symbols RESULT_VARIABLE result)
if(NOT result EQUAL 0 OR symbols STREQUAL "")
  message(FATAL_ERROR "nm cannot read the symbols of ${LIBRARY} (stripped?)")
endif()
string(REGEX MATCHALL "_GLOBAL__sub_I_[^\n]*" initialisers "${symbols}")
set(unexpected)
foreach(initialiser IN LISTS initialisers)
  if(NOT initialiser MATCHES "^_GLOBAL__sub_I_qrc_")
    list(APPEND unexpected ${initialiser})
  endif()
endforeach()
if(unexpected)
  message(FATAL_ERROR "${LIBRARY} runs code when it loads: ${unexpected}")
endif()

execute_process(COMMAND ${READELF} -W -S ${LIBRARY} OUTPUT_VARIABLE sections RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "readelf failed on ${LIBRARY}")
endif()
set(entries 0)
if(sections MATCHES "\\.init_array +[A-Z_]+ +[0-9a-f]+ +[0-9a-f]+ +([0-9a-f]+)")
  math(EXPR entries "0x${CMAKE_MATCH_1} / ${POINTER_SIZE}")
endif()
list(LENGTH initialisers named)
# The C runtime's own entry (frame_dummy) comes on top of the named ones.
math(EXPR allowed "${named} + 1")
if(entries GREATER allowed)
  message(FATAL_ERROR "${LIBRARY} has ${entries} load-time initialisers, ${allowed} expected")
endif()

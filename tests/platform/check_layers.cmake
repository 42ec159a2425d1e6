# Fails when the platform layer reaches up the layers: a source under src/platform that includes a
# header of a layer above it, or a platform library that links one. The platform is generic; a
# concrete database backend registers itself with it instead (platform/db/Backend.h).
#
# -DSOURCE_DIR=<the src folder> -DLINKS=<the platform libraries' link interfaces, joined by "|">
set(upper_folders hostdb integration data lookup forms reports frame)
set(upper_libraries "^r10(_hostdb|_integration|_data|_lookup|_forms|_reports_.*|_frame)?$")

set(arrows)
file(GLOB_RECURSE sources ${SOURCE_DIR}/platform/*.h ${SOURCE_DIR}/platform/*.cpp)
foreach(source IN LISTS sources)
  file(STRINGS ${source} includes REGEX "^[ \t]*#[ \t]*include")
  foreach(line IN LISTS includes)
    foreach(folder IN LISTS upper_folders)
      if(line MATCHES "[\"<]${folder}/")
        file(RELATIVE_PATH relative ${SOURCE_DIR} ${source})
        list(APPEND arrows "${relative} includes ${folder}: ${line}")
      endif()
    endforeach()
  endforeach()
endforeach()

string(REPLACE "|" ";" links "${LINKS}")
foreach(library IN LISTS links)
  if(library MATCHES "${upper_libraries}")
    list(APPEND arrows "a platform library links ${library}")
  endif()
endforeach()

if(NOT sources)
  message(FATAL_ERROR "no platform sources under ${SOURCE_DIR}/platform")
endif()
if(arrows)
  list(JOIN arrows "\n  " text)
  message(FATAL_ERROR "The platform layer depends on a layer above it:\n  ${text}")
endif()
list(LENGTH sources count)
message(STATUS "${count} platform sources, no arrow up the layers")

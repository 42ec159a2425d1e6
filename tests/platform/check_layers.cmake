# Fails when the platform layer reaches up the layers: a source under src/platform that includes a
# header of a layer above it, or a platform library that links one. The platform is generic; a
# concrete database backend registers itself with it instead (platform/db/Backend.h).
# Fails too when a source outside the system layer (src/platform/os) includes a header of the
# operating system: every POSIX and Win32 call goes through that layer's neutral headers, so the
# rest of the code is one for Linux and Windows. Only a system twin (Name_posix.cpp, Name_win.cpp)
# may include them.
#
# -DSOURCE_DIR=<the src folder> -DLINKS=<the platform libraries' link interfaces, joined by "|">
# -DSYSTEM_FREE_DIRS=<the folders, besides src, whose sources include no system header>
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

set(system_headers "unistd\\.h|sys/[^>\"]*|termios\\.h|dlfcn\\.h|windows\\.h|fcntl\\.h|pwd\\.h|ucontext\\.h")
set(portable_sources)
foreach(folder IN ITEMS ${SOURCE_DIR} ${SYSTEM_FREE_DIRS})
  file(GLOB_RECURSE found ${folder}/*.h ${folder}/*.cpp ${folder}/*.c)
  list(APPEND portable_sources ${found})
endforeach()
foreach(source IN LISTS portable_sources)
  if(source MATCHES "^${SOURCE_DIR}/platform/os/" OR source MATCHES "_(posix|win)\\.(cpp|c|h)$")
    continue()
  endif()
  file(STRINGS ${source} includes REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"](${system_headers})[>\"]")
  foreach(line IN LISTS includes)
    list(APPEND arrows "${source} includes a system header outside platform/os: ${line}")
  endforeach()
endforeach()

if(NOT sources)
  message(FATAL_ERROR "no platform sources under ${SOURCE_DIR}/platform")
endif()
if(arrows)
  list(JOIN arrows "\n  " text)
  message(FATAL_ERROR "The platform layer depends on a layer above it:\n  ${text}")
endif()
list(LENGTH sources count)
list(LENGTH portable_sources portable)
message(STATUS "${count} platform sources, no arrow up the layers; ${portable} sources without system headers")

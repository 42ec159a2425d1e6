# Shared build settings for every target of the project.
function(r10_target_defaults target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic)
  if(R10_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
  target_compile_definitions(${target} PRIVATE QT_NO_CAST_FROM_ASCII QT_NO_CAST_TO_ASCII)
endfunction()

# Release builds with debug information split it off the binaries the project installs.
find_program(R10_OBJCOPY NAMES objcopy)
if(R10_OBJCOPY AND CMAKE_BUILD_TYPE MATCHES "^(RelWithDebInfo|Release)$")
  set(R10_SPLIT_DEBUG ON)
endif()

# r10_split_debug(TARGET)
# Strips the target as it is linked; what the strip removes goes to <file>.debug beside it
# (compressed), which the stripped file names in its .gnu_debuglink section (gdb finds it there).
function(r10_split_debug target)
  if(R10_SPLIT_DEBUG)
    add_custom_command(TARGET ${target} POST_BUILD
      COMMAND ${R10_OBJCOPY} --only-keep-debug --compress-debug-sections=zlib $<TARGET_FILE:${target}>
              $<TARGET_FILE:${target}>.debug
      COMMAND ${R10_OBJCOPY} --strip-debug --strip-unneeded
              --add-gnu-debuglink=$<TARGET_FILE:${target}>.debug $<TARGET_FILE:${target}>
      VERBATIM)
  endif()
endfunction()

# r10_add_library(NAME SOURCES ... [DEPS ...] [RESOURCES ...])
# A static layer library; its include root is src/ so headers are included as "platform/db/Query.h".
function(r10_add_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS;RESOURCES" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES} ${ARG_RESOURCES})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(${name} PUBLIC ${ARG_DEPS})
  r10_target_defaults(${name})
endfunction()

# r10_add_test(NAME SOURCES ... [DEPS ...] [QTEST])
# Registers one test executable with CTest. GUI tests run on the offscreen platform,
# every test under a pinned locale and time zone.
function(r10_add_test name)
  cmake_parse_arguments(ARG "QTEST" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS})
  if(ARG_QTEST)
    target_link_libraries(${name} PRIVATE Qt6::Test)
  endif()
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
  r10_target_defaults(${name})
  add_test(NAME ${name} COMMAND ${name})
  set_tests_properties(${name} PROPERTIES
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;TZ=America/Sao_Paulo;LANG=pt_BR.UTF-8;R10_TEST_TMP=${CMAKE_BINARY_DIR}/test-tmp"
    TIMEOUT 600)
endfunction()

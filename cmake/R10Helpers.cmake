# Shared build settings for every target of the project.
function(r10_target_defaults target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic)
  target_compile_definitions(${target} PRIVATE QT_NO_CAST_FROM_ASCII QT_NO_CAST_TO_ASCII)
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

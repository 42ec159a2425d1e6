# The system twin of a source (Name_posix.cpp, Name_win.cpp) that the target system builds.
if(WIN32)
  set(r10_system_twin win)
else()
  set(r10_system_twin posix)
endif()

# Shared build settings for every target of the project.
function(r10_target_defaults target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic)
  if(R10_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
  target_compile_definitions(${target} PRIVATE QT_NO_CAST_FROM_ASCII QT_NO_CAST_TO_ASCII)
endfunction()

# Release builds with debug information split it off the binaries the project installs, with the
# objcopy of the target's binutils (the build machine's cannot split a Windows binary).
if(CMAKE_CROSSCOMPILING)
  set(R10_OBJCOPY ${CMAKE_OBJCOPY})
else()
  find_program(R10_OBJCOPY NAMES objcopy)
endif()
if(R10_OBJCOPY AND CMAKE_BUILD_TYPE MATCHES "^(RelWithDebInfo|Release)$")
  set(R10_SPLIT_DEBUG ON)
endif()
# Windows binaries (PE) take no compressed debug sections.
if(WIN32)
  set(R10_DEBUG_COMPRESSION "")
else()
  set(R10_DEBUG_COMPRESSION --compress-debug-sections=zlib)
endif()

# r10_split_debug(TARGET)
# Strips the target as it is linked; what the strip removes goes to <file>.debug beside it
# (compressed on Linux), which the stripped file names in its .gnu_debuglink section (gdb finds it
# there).
function(r10_split_debug target)
  if(R10_SPLIT_DEBUG)
    add_custom_command(TARGET ${target} POST_BUILD
      COMMAND ${R10_OBJCOPY} --only-keep-debug ${R10_DEBUG_COMPRESSION} $<TARGET_FILE:${target}>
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

# Test names and labels. Every test is named tst_<subject> in lower snake case (the class, program
# or behaviour it checks) and carries at least one label, so a part of the suite runs alone:
# ctest -L gui.
set(R10_TEST_LABELS db report gui host cli system linux)
set(R10_TEST_NAME_PATTERN "^tst_[a-z0-9_]+$")

# Labels of a test registered without LABELS, by its folder under tests/ (the deepest listed
# folder that holds it).
set(R10_TEST_FOLDER_LABELS
  "apps/host=host" "apps/r10ph=cli" "data=db" "forms=gui" "frame=host" "hostdb=db" "integration=report"
  "lookup=gui" "package=host" "platform/db=db" "platform/os=system" "platform/report=report" "platform/ui=gui" "reports=report"
  "sql=db")

function(r10_folder_test_labels out)
  file(RELATIVE_PATH folder ${PROJECT_SOURCE_DIR}/tests ${CMAKE_CURRENT_SOURCE_DIR})
  set(labels "")
  set(matched "")
  foreach(entry IN LISTS R10_TEST_FOLDER_LABELS)
    string(REPLACE "=" ";" pair ${entry})
    list(GET pair 0 prefix)
    list(GET pair 1 label)
    string(LENGTH "${prefix}" length)
    string(LENGTH "${matched}" best)
    if((folder STREQUAL prefix OR folder MATCHES "^${prefix}/") AND length GREATER best)
      set(labels ${label})
      set(matched ${prefix})
    endif()
  endforeach()
  set(${out} ${labels} PARENT_SCOPE)
endfunction()

# Stops the configuration when a test of the current folder breaks the naming scheme, has no
# label or a label outside R10_TEST_LABELS. Runs at the end of every folder that registers a test
# (so tests added there with add_test are checked too).
function(r10_check_folder_tests)
  get_property(tests DIRECTORY PROPERTY TESTS)
  foreach(name IN LISTS tests)
    if(NOT name MATCHES "${R10_TEST_NAME_PATTERN}")
      message(FATAL_ERROR "Test ${name}: test names are tst_<subject> in lower snake case")
    endif()
    get_test_property(${name} LABELS labels)
    if(NOT labels)
      message(FATAL_ERROR "Test ${name} has no label; give it LABELS (one or more of: ${R10_TEST_LABELS})")
    endif()
    foreach(label IN LISTS labels)
      if(NOT label IN_LIST R10_TEST_LABELS)
        message(FATAL_ERROR "Test ${name}: unknown label ${label} (labels: ${R10_TEST_LABELS})")
      endif()
    endforeach()
  endforeach()
endfunction()

# r10_add_test(NAME SOURCES ... [DEPS ...] [LABELS ...] [QTEST] [LINUX_ONLY REASON])
# Registers one test executable with CTest, labelled LABELS (the folder's label when not given).
# GUI tests run on the offscreen platform (on Windows, those labelled gui on the windows platform),
# every test under a pinned locale and time zone.
# LINUX_ONLY: the test needs what only Linux has (REASON says what, in one line); it carries the
# label linux, and the Windows build neither builds it nor runs it: it registers it disabled, with
# the reason as its command (ctest -N -V -L linux lists them).
function(r10_add_test name)
  cmake_parse_arguments(ARG "QTEST" "LINUX_ONLY" "SOURCES;DEPS;LABELS" ${ARGN})
  if(NOT ARG_LABELS)
    r10_folder_test_labels(ARG_LABELS)
  endif()
  if(ARG_LINUX_ONLY)
    list(APPEND ARG_LABELS linux)
  endif()
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS})
  if(ARG_QTEST)
    target_link_libraries(${name} PRIVATE Qt6::Test)
  endif()
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
  r10_target_defaults(${name})
  if(ARG_LINUX_ONLY AND WIN32)
    set_target_properties(${name} PROPERTIES EXCLUDE_FROM_ALL TRUE)
    add_test(NAME ${name} COMMAND ${CMAKE_COMMAND} -E echo "Linux only: ${ARG_LINUX_ONLY}")
    set_tests_properties(${name} PROPERTIES DISABLED TRUE LABELS "${ARG_LABELS}")
    return()
  endif()
  # The scratch folder as the test program names it (a cross-built one runs under an emulator).
  # The window tests show their windows for real on Windows (Wine draws them on the X display
  # scripts/windows/test.sh gives it), offscreen elsewhere.
  # Under Wine a window test that hangs ends well before the others' limit.
  if(WIN32 AND "gui" IN_LIST ARG_LABELS)
    set(platform windows)
    set(timeout 180)
  else()
    set(platform offscreen)
    set(timeout 600)
  endif()
  set(environment
      "QT_QPA_PLATFORM=${platform};TZ=America/Sao_Paulo;LANG=pt_BR.UTF-8;R10_TEST_TMP=${R10_TARGET_PATH_PREFIX}${CMAKE_BINARY_DIR}/test-tmp")
  # What the windows remember of the user (QSettings) stays in the build tree, one folder per test,
  # not in the home folder.
  list(APPEND environment "XDG_CONFIG_HOME=${R10_TARGET_PATH_PREFIX}${CMAKE_BINARY_DIR}/test-tmp/config/${name}")
  if(ARG_QTEST AND WIN32)
    # Under Wine, what QtTest writes to standard output is lost: it writes a file, which the
    # emulator (scripts/windows/wine-run.sh) prints when the test ends.
    set(log ${CMAKE_CURRENT_BINARY_DIR}/${name}.log)
    add_test(NAME ${name} COMMAND ${name} -o ${log},txt)
    list(APPEND environment "R10_TEST_LOG=${log}")
  else()
    add_test(NAME ${name} COMMAND ${name})
  endif()
  set_tests_properties(${name} PROPERTIES
    ENVIRONMENT "${environment}"
    TIMEOUT ${timeout}
    LABELS "${ARG_LABELS}")
  # Under Wine the windows of every test share one desktop, where only one window is active and
  # typed keys go to it: the tests that show windows (and the hosts that type into them) take
  # turns, while the others run beside them.
  if(WIN32 AND ("gui" IN_LIST ARG_LABELS OR "host" IN_LIST ARG_LABELS))
    set_tests_properties(${name} PROPERTIES RESOURCE_LOCK wine_desktop)
  endif()
  get_property(checked DIRECTORY PROPERTY R10_TESTS_CHECKED)
  if(NOT checked)
    set_property(DIRECTORY PROPERTY R10_TESTS_CHECKED TRUE)
    cmake_language(DEFER CALL r10_check_folder_tests)
  endif()
endfunction()

# The Free Pascal host (fpc_host.pas), a program built the way Delphi hosts of the module are, for
# the Windows build; included from tests/frame/CMakeLists.txt.
#
# Provides:
#   target fpc_host         (in ALL) builds ${R10_FPC_HOST}; scripts/windows/fpc.sh supplies the
#                           compiler and its win32 run-time units, making them on first use
#   variable R10_FPC_HOST   the path of fpc_host.exe, for tst_hosts
#
# The compiler runs at build time, from a folder of its own: it takes any Pascal source in the
# current folder for a newer version of a unit.

get_filename_component(_r10_fpc_script "${CMAKE_CURRENT_LIST_DIR}/../../../scripts/windows/fpc.sh" ABSOLUTE)
find_program(R10_BASH bash REQUIRED)
set(R10_FPC_HOST "${CMAKE_CURRENT_BINARY_DIR}/fpc_host.exe")
set(_r10_fpc_work "${CMAKE_CURRENT_BINARY_DIR}/fpc_host.dir")
file(MAKE_DIRECTORY "${_r10_fpc_work}")
add_custom_command(OUTPUT "${R10_FPC_HOST}"
  COMMAND "${R10_BASH}" "${_r10_fpc_script}" --compile -FU${_r10_fpc_work} -o${R10_FPC_HOST}
          "${CMAKE_CURRENT_LIST_DIR}/fpc_host.pas"
  DEPENDS "${CMAKE_CURRENT_LIST_DIR}/fpc_host.pas" "${_r10_fpc_script}"
  WORKING_DIRECTORY "${_r10_fpc_work}"
  COMMENT "Building the Free Pascal host fpc_host.exe"
  VERBATIM)
add_custom_target(fpc_host ALL DEPENDS "${R10_FPC_HOST}")

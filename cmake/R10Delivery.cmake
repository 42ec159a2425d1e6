# The Windows delivery: the folder r10-<version>-win32 in the build tree, and the same folder as
# r10-<version>-win32.zip, made by the target r10_delivery (scripts/windows/build.sh builds it):
# r10.dll with its import library and Exports.h, r10ph.exe, r10host.exe, every DLL they and their
# Qt plugins load that Windows itself does not have (Qt, SQLite, libsodium, the MinGW runtime),
# Qt's Portuguese translation, the report's fonts and the administrator's LEIA-ME.txt. Debug
# files go in only with -DR10_DELIVERY_DEBUG=ON.
option(R10_DELIVERY_DEBUG "Put the debug files (.debug) in the Windows delivery" OFF)

set(R10_DELIVERY_NAME r10-${PROJECT_VERSION}-win32)
# Qt's plugins the module and the programs load: the platforms (windows; offscreen for a program
# without a desktop), the SQLite driver, the Windows style, the image formats of company logos.
# Printing on Windows is part of Qt6PrintSupport.dll itself.
set(R10_DELIVERY_PLUGINS
  platforms/qwindows.dll platforms/qoffscreen.dll sqldrivers/qsqlite.dll styles/qwindowsvistastyle.dll
  imageformats/qjpeg.dll imageformats/qgif.dll imageformats/qico.dll)
execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-libgcc-file-name OUTPUT_VARIABLE r10_libgcc
  OUTPUT_STRIP_TRAILING_WHITESPACE)
get_filename_component(r10_mingw_runtime ${r10_libgcc} DIRECTORY)
set(R10_DELIVERY_SEARCH ${R10_WIN32_PREFIX}/bin ${r10_mingw_runtime} /usr/${R10_MINGW_TRIPLET}/lib)

add_custom_target(r10_delivery
  COMMAND ${CMAKE_COMMAND}
          -DOUTPUT=${CMAKE_BINARY_DIR}/${R10_DELIVERY_NAME} -DOBJDUMP=${CMAKE_OBJDUMP} -DSTRIP=${CMAKE_STRIP}
          "-DBINARIES=$<TARGET_FILE:r10>;$<TARGET_FILE:r10ph>;$<TARGET_FILE:r10host>"
          "-DFILES=$<TARGET_LINKER_FILE:r10>;${PROJECT_SOURCE_DIR}/src/frame/Exports.h;${PROJECT_SOURCE_DIR}/docs/LEIA-ME-windows.txt"
          -DQT_PREFIX=${R10_WIN32_PREFIX} "-DPLUGINS=${R10_DELIVERY_PLUGINS}"
          "-DSEARCH=${R10_DELIVERY_SEARCH}" -DTRANSLATIONS=/usr/share/qt6/translations/qtbase_pt_BR.qm
          -DFONTS=/usr/share/fonts/truetype/liberation2 -DDEBUG_FILES=${R10_DELIVERY_DEBUG}
          -P ${PROJECT_SOURCE_DIR}/cmake/make_delivery.cmake
  COMMAND ${CMAKE_COMMAND} -E tar cf ${CMAKE_BINARY_DIR}/${R10_DELIVERY_NAME}.zip --format=zip ${R10_DELIVERY_NAME}
  WORKING_DIRECTORY ${CMAKE_BINARY_DIR}
  COMMENT "Windows delivery ${R10_DELIVERY_NAME}.zip"
  VERBATIM)
add_dependencies(r10_delivery r10 r10ph r10host)

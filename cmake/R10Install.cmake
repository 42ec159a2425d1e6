# Installation and the Debian package.
#
#   cmake --install build [--prefix /usr]    # or: cpack --config build/CPackConfig.cmake -G DEB
#
# Components: "runtime" (libr10.so.<version> with its SONAME link, r10ph, r10host, the documents),
# "devel" (the host's header Exports.h and the libr10.so link) and "debug" (the debug information
# of the stripped binaries, in ".debug" folders beside them, where gdb looks).

# Installing and packaging take what the build made; they do not build (cpack would otherwise check
# every target of the tree first).
set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY ON)

install(TARGETS r10
  LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT runtime NAMELINK_COMPONENT devel)
install(TARGETS r10ph r10host RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT runtime)
install(FILES ${PROJECT_SOURCE_DIR}/src/frame/Exports.h
  DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/r10 COMPONENT devel)
set(R10_DOC_DIR ${CMAKE_INSTALL_DATAROOTDIR}/doc/r10)
install(FILES ${PROJECT_SOURCE_DIR}/README.md DESTINATION ${R10_DOC_DIR} COMPONENT runtime)
install(DIRECTORY ${PROJECT_SOURCE_DIR}/docs/ DESTINATION ${R10_DOC_DIR} COMPONENT runtime)

# Release builds strip r10, r10ph and r10host as they are linked (r10_split_debug); their debug
# information is installed in ".debug" folders beside them, where gdb looks.
if(R10_SPLIT_DEBUG)
  install(FILES $<TARGET_FILE:r10>.debug DESTINATION ${CMAKE_INSTALL_LIBDIR}/.debug COMPONENT debug)
  install(FILES $<TARGET_FILE:r10ph>.debug $<TARGET_FILE:r10host>.debug
    DESTINATION ${CMAKE_INSTALL_BINDIR}/.debug COMPONENT debug)
endif()

set(CPACK_PACKAGE_NAME r10)
set(CPACK_PACKAGE_VENDOR "R10")
set(CPACK_PACKAGE_CONTACT "Qualidade <qualidade@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Registro de pH em Meias Carcaças: módulo R10, linha de comando e host")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEB_COMPONENT_INSTALL ON)
# Two packages: r10 (runtime and devel) and r10-dbg (the debug information).
set(CPACK_COMPONENTS_ALL runtime devel debug)
set(CPACK_COMPONENT_RUNTIME_GROUP main)
set(CPACK_COMPONENT_DEVEL_GROUP main)
set(CPACK_COMPONENT_DEBUG_GROUP dbg)
set(CPACK_DEBIAN_MAIN_PACKAGE_NAME r10)
set(CPACK_DEBIAN_DBG_PACKAGE_NAME r10-dbg)
set(CPACK_DEBIAN_DBG_PACKAGE_DEPENDS "r10 (= ${PROJECT_VERSION})")
set(CPACK_DEBIAN_DBG_PACKAGE_SECTION debug)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
# Libraries the binaries link come from dpkg-shlibdeps; what Qt loads as plugins, and the fonts the
# report is laid out with, are named here.
set(CPACK_DEBIAN_MAIN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_MAIN_PACKAGE_DEPENDS "libqt6sql6-sqlite, qt6-qpa-plugins, fonts-liberation2")
set(CPACK_DEBIAN_MAIN_PACKAGE_SUGGESTS "libqt6sql6-oci")
include(CPack)

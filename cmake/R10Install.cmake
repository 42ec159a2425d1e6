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

# Release builds strip r10, r10ph and r10host as they are linked (r10_split_debug). Their debug
# information goes where Debian keeps it and gdb looks for it: /usr/lib/debug followed by the
# binary's own folder (under the /usr prefix the package installs to).
if(R10_SPLIT_DEBUG)
  set(R10_DEBUG_DIR ${CMAKE_INSTALL_LIBDIR}/debug/usr)
  install(FILES $<TARGET_FILE:r10>.debug DESTINATION ${R10_DEBUG_DIR}/${CMAKE_INSTALL_LIBDIR} COMPONENT debug)
  install(FILES $<TARGET_FILE:r10ph>.debug $<TARGET_FILE:r10host>.debug
    DESTINATION ${R10_DEBUG_DIR}/${CMAKE_INSTALL_BINDIR} COMPONENT debug)
endif()

# What Debian asks of every package: a copyright file and a changelog (compressed, as dpkg's tools
# read it) in each package's documents, and a maintainer who can be written to.
set(R10_PACKAGE_MAINTAINER "Garantia de Qualidade <qualidade-r10@example.com>" CACHE STRING
  "The Debian packages' maintainer, as \"Name <address>\"")
set(CPACK_PACKAGE_VENDOR "R10")
set(R10_DEBIAN_FILES ${CMAKE_BINARY_DIR}/debian)
configure_file(${PROJECT_SOURCE_DIR}/cmake/debian/copyright ${R10_DEBIAN_FILES}/copyright @ONLY)
configure_file(${PROJECT_SOURCE_DIR}/cmake/debian/changelog ${R10_DEBIAN_FILES}/changelog @ONLY)
find_program(R10_GZIP gzip REQUIRED)
# -n: no name or time stamp, so the same changelog gives the same bytes.
execute_process(COMMAND ${R10_GZIP} -9 -n -f -k ${R10_DEBIAN_FILES}/changelog RESULT_VARIABLE gzipped)
if(NOT gzipped EQUAL 0)
  message(FATAL_ERROR "gzip could not compress ${R10_DEBIAN_FILES}/changelog")
endif()
foreach(component_package IN ITEMS runtime:r10 debug:r10-dbg)
  string(REPLACE ":" ";" pair ${component_package})
  list(GET pair 0 component)
  list(GET pair 1 package)
  install(FILES ${R10_DEBIAN_FILES}/copyright ${R10_DEBIAN_FILES}/changelog.gz
    DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/doc/${package} COMPONENT ${component})
endforeach()

set(CPACK_PACKAGE_NAME r10)
set(CPACK_PACKAGE_CONTACT "${R10_PACKAGE_MAINTAINER}")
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
# The first line of each is the package's summary.
set(CPACK_DEBIAN_MAIN_DESCRIPTION
  "Registro de pH em Meias Carcaças: módulo R10, linha de comando e host
O módulo libr10.so.0 que o host do produto carrega para emitir o Registro de pH
em Meias Carcaças do departamento de Garantia de Qualidade: filtra um dia de
abate, mostra, imprime e exporta o relatório por câmara de resfriamento, com
as qualificações de mercado e as anomalias de cada meia carcaça.
.
Traz também a linha de comando r10ph (bancos de demonstração, relatórios em
PDF, PNG, JSON, CSV e XLSX, impressão, arquivos de relatório), o host de
demonstração r10host e o cabeçalho das funções exportadas.")
set(CPACK_DEBIAN_DBG_DESCRIPTION
  "Registro de pH em Meias Carcaças: informações de depuração
As informações de depuração do módulo libr10.so.0 e dos programas r10ph e
r10host do pacote r10, que o gdb encontra sozinho.")
set(CPACK_DEBIAN_DBG_PACKAGE_DEPENDS "r10 (= ${PROJECT_VERSION})")
set(CPACK_DEBIAN_DBG_PACKAGE_SECTION debug)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
# The libraries the binaries link come from dpkg-shlibdeps (without it the package build stops:
# cmake/R10CPackChecks.cmake); what they load at run time is named here: Qt's SQLite driver and
# platform plugins, the fonts the report is laid out with, Qt's Portuguese texts.
set(CPACK_DEBIAN_MAIN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_MAIN_PACKAGE_DEPENDS
  "libqt6sql6-sqlite, qt6-qpa-plugins, fonts-liberation2, qt6-translations-l10n")
# A program linked against libr10.so.0 depends on r10 of this version or later (the shlibs file);
# ldconfig learns of the library through its trigger.
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS ON)
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS_POLICY ">=")
set(CPACK_DEBIAN_MAIN_PACKAGE_CONTROL_EXTRA ${PROJECT_SOURCE_DIR}/cmake/debian/triggers)
set(CPACK_PROJECT_CONFIG_FILE ${PROJECT_SOURCE_DIR}/cmake/R10CPackChecks.cmake)
include(CPack)

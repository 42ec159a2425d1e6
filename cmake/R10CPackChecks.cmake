# Read by cpack before it builds a package (CPACK_PROJECT_CONFIG_FILE). Without dpkg-shlibdeps
# CPack would write a package that declares none of the libraries the binaries link: it installs,
# and then the module does not load.
if(CPACK_GENERATOR STREQUAL "DEB")
  find_program(R10_DPKG_SHLIBDEPS dpkg-shlibdeps)
  if(NOT R10_DPKG_SHLIBDEPS)
    message(FATAL_ERROR "dpkg-shlibdeps was not found: without it the package's dependencies cannot "
                        "be computed. Install dpkg-dev (scripts/setup.sh does) and build the package again.")
  endif()
endif()

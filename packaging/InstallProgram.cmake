include(GNUInstallDirs)

if(UNIX)
  find_program(TALVEK_GZIP gzip REQUIRED)
endif()

# Installs a program with its man page, packaging/<program>.1 gzipped, into `package` (the
# install component, named after the Debian package it goes to), and lists it as
# <package>/<program> in the global property TALVEK_PROGRAMS, from which the package test
# knows what each package holds.
function(talvek_install_program program package)
  set(page ${PROJECT_SOURCE_DIR}/packaging/${program}.1)
  if(NOT EXISTS ${page})
    message(FATAL_ERROR "${program} is installed without a man page: write packaging/${program}.1")
  endif()
  install(TARGETS ${program} COMPONENT ${package})
  if(UNIX)
    # -n: no name or time in the header, so that the same page gives the same bytes.
    set(gzipped ${PROJECT_BINARY_DIR}/man/${program}.1.gz)
    add_custom_command(OUTPUT ${gzipped}
                       COMMAND ${CMAKE_COMMAND} -E make_directory ${PROJECT_BINARY_DIR}/man
                       COMMAND ${TALVEK_GZIP} -9nc ${page} > ${gzipped}
                       DEPENDS ${page} VERBATIM)
    add_custom_target(${program}_man_page ALL DEPENDS ${gzipped})
    install(FILES ${gzipped} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1 COMPONENT ${package})
  endif()
  set_property(GLOBAL APPEND PROPERTY TALVEK_PROGRAMS ${package}/${program})
endfunction()

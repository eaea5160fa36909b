include(GNUInstallDirs)

# Installs a program with its man page, packaging/<program>.1, and lists it in the global
# property TALVEK_PROGRAMS, from which the package test knows what the package must hold.
function(talvek_install_program program)
  set(page ${PROJECT_SOURCE_DIR}/packaging/${program}.1)
  if(NOT EXISTS ${page})
    message(FATAL_ERROR "${program} is installed without a man page: write packaging/${program}.1")
  endif()
  install(TARGETS ${program})
  if(UNIX)
    install(FILES ${page} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
  endif()
  set_property(GLOBAL APPEND PROPERTY TALVEK_PROGRAMS ${program})
endfunction()

# CPack: `cpack -G DEB` in the build directory makes a Debian package of what
# `cmake --install` installs: the program, its man page, the copyright notice
# and the changelog.

# The package's Maintainer, "Name <e-mail>". There is no address to give yet:
# until there is, lintian reports malformed-contact, and scripts/build-deb
# lets that one tag through. Set it here or with -DFSTARTER_MAINTAINER=...
set(FSTARTER_MAINTAINER "the fstarter developers" CACHE STRING
    "The Debian package's Maintainer and changelog signer: Name <e-mail>")

# The MIT licence wants its notice in every copy: the package carries it as
# Debian's machine-readable copyright file, made from LICENSE so that the
# two never differ.
file(STRINGS ${CMAKE_SOURCE_DIR}/LICENSE FSTARTER_LICENSE_LINES)
set(FSTARTER_COPYRIGHT_HOLDERS "")
set(FSTARTER_LICENSE_TEXT "")
set(FSTARTER_IN_LICENSE_TEXT FALSE)
foreach(line IN LISTS FSTARTER_LICENSE_LINES)
  if(line MATCHES "^Copyright \\(c\\) (.*)$")
    set(FSTARTER_COPYRIGHT_HOLDERS "${CMAKE_MATCH_1}")
  elseif(line MATCHES "^Permission is hereby granted")
    set(FSTARTER_IN_LICENSE_TEXT TRUE)
  endif()
  if(FSTARTER_IN_LICENSE_TEXT)
    if(line STREQUAL "")
      string(APPEND FSTARTER_LICENSE_TEXT " .\n")  # a blank line, as the format writes one
    else()
      string(APPEND FSTARTER_LICENSE_TEXT " ${line}\n")
    endif()
  endif()
endforeach()
if(NOT FSTARTER_COPYRIGHT_HOLDERS OR NOT FSTARTER_LICENSE_TEXT)
  message(FATAL_ERROR "LICENSE has no 'Copyright (c)' line or no licence text")
endif()
file(WRITE ${CMAKE_BINARY_DIR}/copyright
     "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/\n"
     "Upstream-Name: fstarter\n\n"
     "Files: *\n"
     "Copyright: ${FSTARTER_COPYRIGHT_HOLDERS}\n"
     "License: Expat\n"
     "${FSTARTER_LICENSE_TEXT}")

# Man pages and changelogs are shipped gzipped, without a name or a time in
# the header (-n), so that two builds of one source give the same bytes.
find_program(FSTARTER_GZIP gzip REQUIRED)
# A changelog entry's signature needs the angle brackets, empty or not.
set(FSTARTER_SIGNER "${FSTARTER_MAINTAINER}")
if(NOT FSTARTER_SIGNER MATCHES "<.*>$")
  string(APPEND FSTARTER_SIGNER " <>")
endif()
configure_file(${CMAKE_SOURCE_DIR}/doc/changelog.in ${CMAKE_BINARY_DIR}/changelog @ONLY)
foreach(page fstarter.1 changelog)
  add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/${page}.gz
                     COMMAND ${FSTARTER_GZIP} -9n -c ${page} > ${page}.gz
                     DEPENDS ${CMAKE_BINARY_DIR}/${page}
                     WORKING_DIRECTORY ${CMAKE_BINARY_DIR} VERBATIM)
endforeach()
add_custom_target(fstarter_docs ALL DEPENDS ${CMAKE_BINARY_DIR}/fstarter.1.gz
                                            ${CMAKE_BINARY_DIR}/changelog.gz)
install(FILES ${CMAKE_BINARY_DIR}/fstarter.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${CMAKE_BINARY_DIR}/copyright ${CMAKE_BINARY_DIR}/changelog.gz
        DESTINATION ${CMAKE_INSTALL_DOCDIR})

set(CPACK_PACKAGE_NAME fstarter)
set(CPACK_PACKAGE_VENDOR "the fstarter developers")
set(CPACK_PACKAGE_CONTACT "${FSTARTER_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "full-screen terminal front end that sets up Duke Nukem 3D multiplayer matches")
# Each line at most 80 columns, as dpkg shows them.
set(CPACK_PACKAGE_DESCRIPTION
    "fstarter sets up a multiplayer match of the DOS game Duke Nukem 3D in an\n\
80x25 menu, writes it into the game's duke3d.cfg and commit.dat without ever\n\
leaving them half-written, and starts the game's multiplayer launcher,\n\
natively or in DOSBox.")
set(CPACK_RESOURCE_FILE_LICENSE ${CMAKE_SOURCE_DIR}/LICENSE)
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
# A tool in /usr/bin, not a game: the games section wants /usr/games.
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
# The run-time libraries (libtinfo, the C and C++ runtimes) are read off the
# program by dpkg-shlibdeps, so they match the system that built it; DOSBox
# is only needed for a DOS launcher.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "dosbox | dosbox-x")
include(CPack)

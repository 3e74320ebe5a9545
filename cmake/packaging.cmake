# The Debian package's facts and the files it installs beside the program.
# debian/ is the source package (dpkg-buildpackage); `cpack -G DEB` in the
# build directory makes the same binary package of what `cmake --install`
# installs (scripts/build-deb). Both take the maintainer, the section, the
# description and the suggestions from debian/control, the version's entry
# from debian/changelog and the copyright notice from debian/copyright, so
# each is written in one place.

# The value of `field` in debian/control's first paragraph that has it: one
# line, or for the description its synopsis in <var>_SYNOPSIS and the long
# text (the leading blank of each line taken off, " ." as an empty line) in
# <var>.
function(fstarter_control_field field var)
  file(STRINGS ${CMAKE_SOURCE_DIR}/debian/control lines)
  set(inside FALSE)
  set(text "")
  foreach(line IN LISTS lines)
    if(inside AND line MATCHES "^ (.*)$")
      if(CMAKE_MATCH_1 STREQUAL ".")
        string(APPEND text "\n")
      else()
        string(APPEND text "${CMAKE_MATCH_1}\n")
      endif()
    elseif(inside)
      break()
    elseif(line MATCHES "^${field}: *(.*)$")
      set(${var}_SYNOPSIS "${CMAKE_MATCH_1}" PARENT_SCOPE)
      set(${var} "${CMAKE_MATCH_1}" PARENT_SCOPE)
      set(inside TRUE)
    endif()
  endforeach()
  if(NOT inside)
    message(FATAL_ERROR "debian/control has no ${field} field")
  endif()
  if(NOT text STREQUAL "")
    string(REGEX REPLACE "\n$" "" text "${text}")
    set(${var} "${text}" PARENT_SCOPE)
  endif()
endfunction()

# There is no e-mail address to give yet: until there is, lintian reports
# the Maintainer's malformed-contact and the changelog's
# bogus-mail-host-in-debian-changelog, and scripts/build-deb lets those
# through. The address goes into debian/control and debian/changelog's
# signature, nowhere else.
fstarter_control_field(Maintainer FSTARTER_MAINTAINER)
fstarter_control_field(Section FSTARTER_SECTION)
fstarter_control_field(Suggests FSTARTER_SUGGESTS)
fstarter_control_field(Description FSTARTER_DESCRIPTION)

# The version's entry: its version must be the project's, and its date is
# the man page's and, for the packages, SOURCE_DATE_EPOCH's.
file(STRINGS ${CMAKE_SOURCE_DIR}/debian/changelog FSTARTER_CHANGELOG_LINES)
list(GET FSTARTER_CHANGELOG_LINES 0 FSTARTER_CHANGELOG_HEAD)
if(NOT FSTARTER_CHANGELOG_HEAD MATCHES "^fstarter \\(${PROJECT_VERSION}\\) ")
  message(FATAL_ERROR "debian/changelog begins with '${FSTARTER_CHANGELOG_HEAD}', "
                      "not with an entry for version ${PROJECT_VERSION}")
endif()
foreach(line IN LISTS FSTARTER_CHANGELOG_LINES)
  if(line MATCHES "^ -- .*  [A-Z][a-z][a-z], ([0-9]+) ([A-Z][a-z][a-z]) ([0-9][0-9][0-9][0-9]) ")
    set(FSTARTER_RELEASE_DAY ${CMAKE_MATCH_1})
    set(FSTARTER_RELEASE_MONTH ${CMAKE_MATCH_2})
    set(FSTARTER_RELEASE_YEAR ${CMAKE_MATCH_3})
    break()
  endif()
endforeach()
if(NOT FSTARTER_RELEASE_YEAR)
  message(FATAL_ERROR "debian/changelog's first entry has no signature line with a date")
endif()
set(FSTARTER_MONTHS Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec)
list(FIND FSTARTER_MONTHS ${FSTARTER_RELEASE_MONTH} FSTARTER_RELEASE_MONTH_INDEX)
math(EXPR FSTARTER_RELEASE_MONTH_NUMBER "${FSTARTER_RELEASE_MONTH_INDEX} + 1")
# YYYY-MM-DD: a form mandoc, groff and man-db all read.
string(REGEX REPLACE "^([0-9])$" "0\\1" FSTARTER_RELEASE_MONTH_NUMBER ${FSTARTER_RELEASE_MONTH_NUMBER})
string(REGEX REPLACE "^([0-9])$" "0\\1" FSTARTER_RELEASE_DAY ${FSTARTER_RELEASE_DAY})
set(FSTARTER_RELEASE_DATE
    "${FSTARTER_RELEASE_YEAR}-${FSTARTER_RELEASE_MONTH_NUMBER}-${FSTARTER_RELEASE_DAY}")
configure_file(${CMAKE_SOURCE_DIR}/doc/fstarter.1.in ${CMAKE_BINARY_DIR}/fstarter.1 @ONLY)

# The MIT licence wants its notice in every copy: the package carries
# debian/copyright, Debian's machine-readable form of LICENSE. The two must
# say the same, so it is made from LICENSE here and compared.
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
set(FSTARTER_COPYRIGHT
    "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/\n"
    "Upstream-Name: fstarter\n\n"
    "Files: *\n"
    "Copyright: ${FSTARTER_COPYRIGHT_HOLDERS}\n"
    "License: Expat\n"
    "${FSTARTER_LICENSE_TEXT}")
string(JOIN "" FSTARTER_COPYRIGHT ${FSTARTER_COPYRIGHT})
file(READ ${CMAKE_SOURCE_DIR}/debian/copyright FSTARTER_DEBIAN_COPYRIGHT)
if(NOT FSTARTER_DEBIAN_COPYRIGHT STREQUAL FSTARTER_COPYRIGHT)
  file(WRITE ${CMAKE_BINARY_DIR}/copyright "${FSTARTER_COPYRIGHT}")
  message(FATAL_ERROR "debian/copyright does not say what LICENSE says: "
                      "${CMAKE_BINARY_DIR}/copyright does; copy it there")
endif()

# Man pages and changelogs are shipped gzipped, without a name or a time in
# the header (-n), so that two builds of one source give the same bytes.
find_program(FSTARTER_GZIP gzip REQUIRED)
configure_file(${CMAKE_SOURCE_DIR}/debian/changelog ${CMAKE_BINARY_DIR}/changelog COPYONLY)
foreach(page fstarter.1 changelog)
  add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/${page}.gz
                     COMMAND ${FSTARTER_GZIP} -9n -c ${page} > ${page}.gz
                     DEPENDS ${CMAKE_BINARY_DIR}/${page}
                     WORKING_DIRECTORY ${CMAKE_BINARY_DIR} VERBATIM)
endforeach()
add_custom_target(fstarter_docs ALL DEPENDS ${CMAKE_BINARY_DIR}/fstarter.1.gz
                                            ${CMAKE_BINARY_DIR}/changelog.gz)
install(FILES ${CMAKE_BINARY_DIR}/fstarter.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
# debian/rules turns it off: debhelper installs these from debian/ itself.
option(FSTARTER_PACKAGE_DOCS "Install the copyright notice and the changelog in the doc folder" ON)
if(FSTARTER_PACKAGE_DOCS)
  install(FILES ${CMAKE_SOURCE_DIR}/debian/copyright ${CMAKE_BINARY_DIR}/changelog.gz
          DESTINATION ${CMAKE_INSTALL_DOCDIR})
endif()
# A stripped install (cpack's) also drops the compilers' names (.comment)
# and the notes debhelper's strip drops, as a Debian package has it.
if(CMAKE_STRIP)
  install(CODE "if(CMAKE_INSTALL_DO_STRIP)
    execute_process(COMMAND \"${CMAKE_STRIP}\" --remove-section=.comment --remove-section=.note
                            \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/fstarter\")
  endif()")
endif()

set(CPACK_PACKAGE_NAME fstarter)
set(CPACK_PACKAGE_VENDOR "the fstarter developers")
set(CPACK_PACKAGE_CONTACT "${FSTARTER_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${FSTARTER_DESCRIPTION_SYNOPSIS}")
set(CPACK_PACKAGE_DESCRIPTION "${FSTARTER_DESCRIPTION}")
set(CPACK_RESOURCE_FILE_LICENSE ${CMAKE_SOURCE_DIR}/LICENSE)
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION "${FSTARTER_SECTION}")
# The run-time libraries (libtinfo, the C and C++ runtimes) are read off the
# program by dpkg-shlibdeps, so they match the system that built it; DOSBox
# is only needed for a DOS launcher.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "${FSTARTER_SUGGESTS}")
# The target's architecture, not the build machine's (cpack asks dpkg, which
# answers for the machine it runs on): from the compiler's multiarch triplet
# (aarch64-linux-gnu: arm64), as dpkg-architecture names it.
if(CMAKE_LIBRARY_ARCHITECTURE)
  find_program(FSTARTER_DPKG_ARCHITECTURE dpkg-architecture)
  if(FSTARTER_DPKG_ARCHITECTURE)
    execute_process(COMMAND ${FSTARTER_DPKG_ARCHITECTURE} -t${CMAKE_LIBRARY_ARCHITECTURE}
                            -qDEB_HOST_ARCH
                    OUTPUT_VARIABLE FSTARTER_DEB_ARCH OUTPUT_STRIP_TRAILING_WHITESPACE
                    ERROR_QUIET)
    if(FSTARTER_DEB_ARCH)
      set(CPACK_DEBIAN_PACKAGE_ARCHITECTURE ${FSTARTER_DEB_ARCH})
    endif()
  endif()
endif()
include(CPack)

# CPack: `cpack -G DEB` in the build directory makes a Debian package of what
# `cmake --install` installs: the program and its man page.
set(CPACK_PACKAGE_NAME fstarter)
set(CPACK_PACKAGE_VENDOR "the fstarter developers")
set(CPACK_PACKAGE_CONTACT "the fstarter developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "full-screen terminal front end that sets up Duke Nukem 3D multiplayer matches")
set(CPACK_PACKAGE_DESCRIPTION
    "fstarter sets up a multiplayer match of the DOS game Duke Nukem 3D in an 80x25 menu,\n\
writes it into the game's duke3d.cfg and commit.dat without ever leaving them\n\
half-written, and starts the game's multiplayer launcher, natively or in DOSBox.")
set(CPACK_RESOURCE_FILE_LICENSE ${CMAKE_SOURCE_DIR}/LICENSE)
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
# The run-time libraries (libtinfo, the C and C++ runtimes) are read off the
# program by dpkg-shlibdeps, so they match the system that built it; DOSBox
# is only needed for a DOS launcher.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "dosbox | dosbox-x")
include(CPack)

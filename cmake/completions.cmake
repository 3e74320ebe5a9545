# The shell completions: a tool built from the option table writes them into
# the build tree, so they cannot fall behind the options the program reads;
# they are installed where each shell looks for a command's own.
#
# The table and the completions' makers are a library of their own with no
# dependency (cmake/option_sources.cmake), which the core library links. In
# a cross build the tool must run on the build machine, not the target: it
# is then built by the build machine's compiler in a build of its own
# (tools/CMakeLists.txt), so no emulator is needed.
set(FSTARTER_SOURCE_DIR ${CMAKE_SOURCE_DIR})
include(${CMAKE_SOURCE_DIR}/cmake/option_sources.cmake)
add_library(fstarter_options STATIC ${FSTARTER_OPTION_SOURCES})
target_include_directories(fstarter_options PUBLIC ${CMAKE_SOURCE_DIR}/src)
target_link_libraries(fstarter_options PRIVATE fstarter_warnings)

if(CMAKE_CROSSCOMPILING AND NOT CMAKE_CROSSCOMPILING_EMULATOR)
  # Debian's cross builds name the build machine's compiler in
  # CXX_FOR_BUILD; its own flags are not the target's, so none are passed.
  if(DEFINED ENV{CXX_FOR_BUILD})
    set(FSTARTER_BUILD_CXX_DEFAULT $ENV{CXX_FOR_BUILD})
  else()
    set(FSTARTER_BUILD_CXX_DEFAULT c++)
  endif()
  set(FSTARTER_BUILD_CXX ${FSTARTER_BUILD_CXX_DEFAULT} CACHE STRING
      "The build machine's C++ compiler, for the tools the build runs")
  include(ExternalProject)
  set(FSTARTER_BUILD_TOOLS_DIR ${CMAKE_BINARY_DIR}/build-machine)
  set(FSTARTER_WRITE_COMPLETIONS ${FSTARTER_BUILD_TOOLS_DIR}/fstarter_write_completions)
  ExternalProject_Add(fstarter_build_tools
                      SOURCE_DIR ${CMAKE_SOURCE_DIR}/tools
                      BINARY_DIR ${FSTARTER_BUILD_TOOLS_DIR}
                      CMAKE_ARGS -DCMAKE_CXX_COMPILER=${FSTARTER_BUILD_CXX}
                                 -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_FLAGS=
                                 -DCMAKE_EXE_LINKER_FLAGS=
                      INSTALL_COMMAND ""
                      BUILD_ALWAYS ON
                      BUILD_BYPRODUCTS ${FSTARTER_WRITE_COMPLETIONS})
  set(FSTARTER_WRITE_COMPLETIONS_DEPENDS fstarter_build_tools ${FSTARTER_WRITE_COMPLETIONS})
else()
  add_executable(fstarter_write_completions ${CMAKE_SOURCE_DIR}/tools/write_completions.cpp)
  target_link_libraries(fstarter_write_completions PRIVATE fstarter_options fstarter_warnings)
  set(FSTARTER_WRITE_COMPLETIONS $<TARGET_FILE:fstarter_write_completions>)
  set(FSTARTER_WRITE_COMPLETIONS_DEPENDS fstarter_write_completions)
endif()

set(FSTARTER_COMPLETIONS_DIR ${CMAKE_BINARY_DIR}/completions)
set(FSTARTER_COMPLETIONS ${FSTARTER_COMPLETIONS_DIR}/bash/fstarter
                         ${FSTARTER_COMPLETIONS_DIR}/zsh/_fstarter
                         ${FSTARTER_COMPLETIONS_DIR}/fish/fstarter.fish)
add_custom_command(OUTPUT ${FSTARTER_COMPLETIONS}
                   COMMAND ${FSTARTER_WRITE_COMPLETIONS} ${FSTARTER_COMPLETIONS_DIR}
                   DEPENDS ${FSTARTER_WRITE_COMPLETIONS_DEPENDS}
                   COMMENT "Writing the shell completions")
add_custom_target(fstarter_completions ALL DEPENDS ${FSTARTER_COMPLETIONS})

# Upstream zsh's own directory for a package's functions; a distribution
# whose zsh looks elsewhere (Debian's: share/zsh/vendor-completions) sets it.
set(FSTARTER_ZSH_COMPLETIONS_DIR ${CMAKE_INSTALL_DATADIR}/zsh/site-functions
    CACHE STRING "Where the zsh completion is installed, under the prefix")
install(FILES ${FSTARTER_COMPLETIONS_DIR}/bash/fstarter
        DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions)
install(FILES ${FSTARTER_COMPLETIONS_DIR}/zsh/_fstarter DESTINATION ${FSTARTER_ZSH_COMPLETIONS_DIR})
install(FILES ${FSTARTER_COMPLETIONS_DIR}/fish/fstarter.fish
        DESTINATION ${CMAKE_INSTALL_DATADIR}/fish/vendor_completions.d)

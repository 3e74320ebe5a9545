# The shell completions: a tool linked with the option table writes them
# into the build tree, so they cannot fall behind the options the program
# reads; they are installed where each shell looks for a command's own.
add_executable(fstarter_write_completions ${CMAKE_SOURCE_DIR}/tools/write_completions.cpp)
target_link_libraries(fstarter_write_completions PRIVATE fstarter_core fstarter_warnings)

set(FSTARTER_COMPLETIONS_DIR ${CMAKE_BINARY_DIR}/completions)
set(FSTARTER_COMPLETIONS ${FSTARTER_COMPLETIONS_DIR}/bash/fstarter
                         ${FSTARTER_COMPLETIONS_DIR}/zsh/_fstarter
                         ${FSTARTER_COMPLETIONS_DIR}/fish/fstarter.fish)
add_custom_command(OUTPUT ${FSTARTER_COMPLETIONS}
                   COMMAND fstarter_write_completions ${FSTARTER_COMPLETIONS_DIR}
                   DEPENDS fstarter_write_completions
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

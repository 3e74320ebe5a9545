# The sources of the option table and of the completions made from it (and
# the one splitter of blank-separated words they share): a library with no
# dependency (no terminfo, no network, nothing else of the
# program), read by the main build and by the build machine's own
# (tools/CMakeLists.txt) alike. FSTARTER_SOURCE_DIR is the project's root.
set(FSTARTER_OPTION_SOURCES
    ${FSTARTER_SOURCE_DIR}/src/app/option_table.cpp
    ${FSTARTER_SOURCE_DIR}/src/completions/argument_completion.cpp
    ${FSTARTER_SOURCE_DIR}/src/completions/bash_completion.cpp
    ${FSTARTER_SOURCE_DIR}/src/completions/fish_completion.cpp
    ${FSTARTER_SOURCE_DIR}/src/completions/zsh_completion.cpp
    # The one word splitter, which needs nothing but the standard library.
    ${FSTARTER_SOURCE_DIR}/src/dos/blank_separated.cpp)

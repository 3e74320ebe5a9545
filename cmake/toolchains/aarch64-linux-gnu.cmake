# A cross build for 64-bit ARM Linux with Debian's cross compiler
# (g++-aarch64-linux-gnu) and the target's libraries from its multiarch
# packages (libncurses-dev:arm64), as .ci/run builds it:
#   cmake -B build/arm64 -DCMAKE_TOOLCHAIN_FILE=cmake/toolchains/aarch64-linux-gnu.cmake
# Nothing built for the target runs during the build: the completion writer
# is built for the build machine (cmake/completions.cmake).
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(CMAKE_C_COMPILER aarch64-linux-gnu-gcc)
set(CMAKE_CXX_COMPILER aarch64-linux-gnu-g++)
# The target's headers and libraries are in the build machine's own tree,
# in their multiarch folders (/usr/lib/aarch64-linux-gnu): programs are
# found on the build machine, libraries and headers only for the target.
set(CMAKE_LIBRARY_ARCHITECTURE aarch64-linux-gnu)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)

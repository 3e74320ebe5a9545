# A cross build for 64-bit ARM Linux with the target's libraries from
# Debian's multiarch packages (libncurses-dev:arm64, libstdc++-12-dev:arm64),
# as .ci/run builds it:
#   cmake -B build/arm64 -DCMAKE_TOOLCHAIN_FILE=cmake/toolchains/aarch64-linux-gnu.cmake
# The compiler is Debian's cross g++ (g++-aarch64-linux-gnu) where it is
# installed, else clang aiming at the target with its binutils
# (binutils-aarch64-linux-gnu): Debian's gcc-multilib, which the 32-bit
# build needs, conflicts with the cross g++. Nothing built for the target
# runs during the build: the completion writer is built for the build
# machine (cmake/completions.cmake).
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
find_program(FSTARTER_CROSS_GXX aarch64-linux-gnu-g++)
if(FSTARTER_CROSS_GXX)
  set(CMAKE_C_COMPILER aarch64-linux-gnu-gcc)
  set(CMAKE_CXX_COMPILER ${FSTARTER_CROSS_GXX})
else()
  set(CMAKE_C_COMPILER clang)
  set(CMAKE_C_COMPILER_TARGET aarch64-linux-gnu)
  set(CMAKE_CXX_COMPILER clang++)
  set(CMAKE_CXX_COMPILER_TARGET aarch64-linux-gnu)
endif()
# The target's headers and libraries are in the build machine's own tree,
# in their multiarch folders (/usr/lib/aarch64-linux-gnu): programs are
# found on the build machine, libraries and headers for the target.
set(CMAKE_LIBRARY_ARCHITECTURE aarch64-linux-gnu)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)

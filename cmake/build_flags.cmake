# Flags for every target of the build: the program, the tests and a
# GoogleTest built from its sources alike, so that none of them disagrees
# with another on the size of off_t or on the paths it records.

# A 64-bit off_t on 32-bit systems too: with 32 bits, stat fails with
# EOVERFLOW on a file of 2 GiB or more, and a huge map would be called gone
# instead of judged by its header. Systems whose off_t is always 64 bits
# ignore it.
add_compile_definitions(_FILE_OFFSET_BITS=64)

include(CheckCXXCompilerFlag)
include(CheckLinkerFlag)

# The paths of the sources as seen from the source directory, in the debug
# information and in __FILE__: two checkouts in different places build the
# same program, down to its build-id.
check_cxx_compiler_flag(-ffile-prefix-map=/a=. FSTARTER_HAS_FILE_PREFIX_MAP)
if(FSTARTER_HAS_FILE_PREFIX_MAP)
  # The build directory too, wherever it is: GCC takes the map given last
  # first, so one inside the sources is mapped by its own.
  add_compile_options(-ffile-prefix-map=${CMAKE_SOURCE_DIR}=. -ffile-prefix-map=${CMAKE_BINARY_DIR}=build)
endif()

# What Debian's dpkg-buildflags asks of a package (with bindnow): a stack
# protector, checked string and memory functions, format strings that cannot
# be a user's text, a read-only relocation table bound at start, and a
# position-independent program. Each is asked only of a compiler and linker
# that take it: macOS's linker has no -z options.
option(FSTARTER_HARDEN "Build with the hardening flags of Debian's packages" ON)
if(FSTARTER_HARDEN)
  include(CheckPIESupported)
  check_pie_supported()
  set(CMAKE_POSITION_INDEPENDENT_CODE ON)
  check_cxx_compiler_flag(-fstack-protector-strong FSTARTER_HAS_STACK_PROTECTOR)
  if(FSTARTER_HAS_STACK_PROTECTOR)
    add_compile_options(-fstack-protector-strong)
  endif()
  add_compile_options(-Wformat -Werror=format-security)
  # The checked functions need the optimizer (glibc warns without it), and a
  # sanitizer build checks the same calls its own way. A level the packager
  # gave in CXXFLAGS is kept; the compiler's own default is replaced, so that
  # defining it is no redefinition.
  if(NOT FSTARTER_SANITIZE AND NOT FSTARTER_FUZZ AND NOT CMAKE_CXX_FLAGS MATCHES "_FORTIFY_SOURCE")
    add_compile_options("$<$<NOT:$<CONFIG:Debug>>:-U_FORTIFY_SOURCE;-D_FORTIFY_SOURCE=2>")
  endif()
  check_linker_flag(CXX "LINKER:-z,relro,-z,now" FSTARTER_HAS_RELRO_NOW)
  if(FSTARTER_HAS_RELRO_NOW)
    add_link_options("LINKER:-z,relro,-z,now")
  endif()
endif()

# The router's port-mapping protocols, each built in when its library is
# there and links with this build's flags (a 64-bit library found for the
# 32-bit build does not): libminiupnpc (UPnP IGD) through pkg-config, and
# libnatpmp (NAT-PMP), through pkg-config where it has a .pc, else as a
# header and a library (Debian's has no .pc). Without either, the host
# gives the advice to forward the port by hand, as the build says here.
include(CheckCXXSourceCompiles)
find_package(PkgConfig QUIET)

# Sets ${name}_USABLE when `program` compiles and links with the includes
# and libraries given.
function(fstarter_check_router_library name program includes libraries)
  set(CMAKE_REQUIRED_INCLUDES ${includes})
  set(CMAKE_REQUIRED_LIBRARIES ${libraries})
  set(CMAKE_REQUIRED_QUIET ON)
  check_cxx_source_compiles("${program}" ${name}_USABLE)
  set(${name}_USABLE ${${name}_USABLE} PARENT_SCOPE)
endfunction()

set(FSTARTER_ROUTER_WORDS "")
if(PkgConfig_FOUND)
  pkg_check_modules(MINIUPNPC QUIET miniupnpc)
  pkg_check_modules(NATPMP QUIET natpmp)
endif()
if(MINIUPNPC_FOUND)
  find_library(FSTARTER_MINIUPNPC_LIBRARY NAMES ${MINIUPNPC_LIBRARIES}
               HINTS ${MINIUPNPC_LIBRARY_DIRS})
  fstarter_check_router_library(FSTARTER_MINIUPNPC
    "#include <miniupnpc/miniupnpc.h>
     int main() { int e = 0; return upnpDiscover(0, nullptr, nullptr, 0, 0, 2, &e) != nullptr; }"
    "${MINIUPNPC_INCLUDE_DIRS}" "${FSTARTER_MINIUPNPC_LIBRARY}")
endif()
if(NOT NATPMP_FOUND)
  find_path(NATPMP_INCLUDE_DIRS natpmp.h)
  find_library(NATPMP_LIBRARIES natpmp)
endif()
if(NATPMP_INCLUDE_DIRS OR NATPMP_LIBRARIES)
  find_library(FSTARTER_NATPMP_LIBRARY NAMES natpmp HINTS ${NATPMP_LIBRARY_DIRS})
  fstarter_check_router_library(FSTARTER_NATPMP
    "#include <natpmp.h>
     int main() { natpmp_t n; return initnatpmp(&n, 0, 0); }"
    "${NATPMP_INCLUDE_DIRS}" "${FSTARTER_NATPMP_LIBRARY}")
endif()

if(FSTARTER_MINIUPNPC_USABLE)
  target_compile_definitions(fstarter_core PRIVATE FSTARTER_UPNP)
  target_include_directories(fstarter_core SYSTEM PRIVATE ${MINIUPNPC_INCLUDE_DIRS})
  # Its search runs on a thread of its own beside NAT-PMP's question.
  find_package(Threads REQUIRED)
  target_link_libraries(fstarter_core PUBLIC ${FSTARTER_MINIUPNPC_LIBRARY} Threads::Threads)
  message(STATUS "Router port mapping: UPnP IGD with libminiupnpc")
else()
  message(STATUS "Router port mapping: no UPnP IGD (libminiupnpc not found or not linkable: "
                 "Debian package libminiupnpc-dev)")
endif()
if(FSTARTER_NATPMP_USABLE)
  target_compile_definitions(fstarter_core PRIVATE FSTARTER_NATPMP)
  target_include_directories(fstarter_core SYSTEM PRIVATE ${NATPMP_INCLUDE_DIRS})
  target_link_libraries(fstarter_core PUBLIC ${FSTARTER_NATPMP_LIBRARY})
  message(STATUS "Router port mapping: NAT-PMP with libnatpmp")
else()
  message(STATUS "Router port mapping: no NAT-PMP (libnatpmp not found or not linkable: "
                 "Debian package libnatpmp-dev)")
endif()

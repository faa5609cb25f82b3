# The hardening Debian's own builds get from dpkg-buildflags (hardening=+all; PIE is
# already GCC's default here), for what ships: the executable and each library of ours
# linked into it. Tests and benchmarks keep their own objects as they are, so turning it
# on or off rebuilds only the shipped code. Left out of Debug builds, where fortification
# has no optimiser to work with and GCC warns, and of sanitizer builds, whose interceptors
# would check the same calls as the fortified ones and hide each other's reports.
option(ORVELANT_HARDENING "Harden the shipped executable as Debian builds are" ON)

set(orvelant_hardened_configs Release,RelWithDebInfo,MinSizeRel)

# Fortified libc calls and stack canaries for the named targets' own sources.
function(orvelant_harden_sources)
  if(NOT ORVELANT_HARDENING OR ORVELANT_SANITIZE)
    return()
  endif()
  foreach(target IN LISTS ARGN)
    target_compile_options(${target} PRIVATE
      $<$<CONFIG:${orvelant_hardened_configs}>:-D_FORTIFY_SOURCE=2> -fstack-protector-strong)
  endforeach()
endfunction()

# An executable whose relocations are resolved at start and then made read-only.
function(orvelant_harden_executable target)
  orvelant_harden_sources(${target})
  if(ORVELANT_HARDENING AND NOT ORVELANT_SANITIZE)
    target_link_options(${target} PRIVATE -Wl,-z,relro -Wl,-z,now)
  endif()
endfunction()

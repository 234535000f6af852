# Read by cpack: without dpkg-shlibdeps (and `file`, which CPack uses to find
# the binaries) the package would be made with no library among its Depends.
if(CPACK_GENERATOR STREQUAL "DEB")
  find_program(SMUDGECLASH_SHLIBDEPS dpkg-shlibdeps)
  find_program(SMUDGECLASH_FILE file)
  if(NOT SMUDGECLASH_SHLIBDEPS OR NOT SMUDGECLASH_FILE)
    message(FATAL_ERROR "The package's dependencies need dpkg-shlibdeps and file: "
                        "sudo apt-get install dpkg-dev file (or bash scripts/setup-test.sh)")
  endif()
endif()

# Run by CPack once the files are staged, before the package is made: a package without the
# companions' manual pages (a build without help2man) is refused rather than made incomplete.
foreach(page zarvex zarvex-swarm zarvex-render)
  file(GLOB_RECURSE found "${CPACK_TEMPORARY_DIRECTORY}/${page}.1.gz")
  list(FILTER found INCLUDE REGEX "/man1/${page}\\.1\\.gz$")
  if(NOT found)
    message(FATAL_ERROR "the package would lack the manual page ${page}(1): install help2man "
                        "(./scripts/bootstrap --package), configure and build again")
  endif()
endforeach()

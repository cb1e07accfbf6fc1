# The Windows download: zarvex-<version>-win64.zip (or -win32.zip from the 32-bit build)
# holding zarvex.exe, zarvex-swarm.exe, stripped, and a short README, in one folder. CPack's
# ZIP generator makes it from the install rules below with every build; nothing else is needed
# to run the programs.
if(CMAKE_SIZEOF_VOID_P EQUAL 8)
  set(ZARVEX_ZIP_PLATFORM win64)
  set(ZARVEX_ZIP_BITS 64)
else()
  set(ZARVEX_ZIP_PLATFORM win32)
  set(ZARVEX_ZIP_BITS 32)
endif()
set(ZARVEX_VERSION ${PROJECT_VERSION})
set(zip_folder zarvex-${PROJECT_VERSION}-${ZARVEX_ZIP_PLATFORM})
set(zip_file ${CMAKE_BINARY_DIR}/${zip_folder}.zip)
set(zip_readme ${CMAKE_BINARY_DIR}/zip-stage/README.txt)
configure_file(${PROJECT_SOURCE_DIR}/packaging/windows/README.txt ${zip_readme} @ONLY)

install(TARGETS zarvex zarvex-swarm RUNTIME DESTINATION .)
install(FILES ${zip_readme} DESTINATION .)

set(CPACK_GENERATOR ZIP)
set(CPACK_PACKAGE_NAME zarvex)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_FILE_NAME ${zip_folder})
set(CPACK_PACKAGE_DIRECTORY ${CMAKE_BINARY_DIR})
# One folder of the zip's own name, as a download unpacks best.
set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY ON)
set(CPACK_STRIP_FILES ON)
include(CPack)

add_custom_command(
  OUTPUT ${zip_file}
  COMMAND ${CMAKE_CPACK_COMMAND} -G ZIP --config ${CMAKE_BINARY_DIR}/CPackConfig.cmake
  DEPENDS zarvex zarvex-swarm ${zip_readme}
  WORKING_DIRECTORY ${CMAKE_BINARY_DIR}
  COMMENT "Packing ${zip_folder}.zip"
  VERBATIM)
add_custom_target(windows-zip ALL DEPENDS ${zip_file})

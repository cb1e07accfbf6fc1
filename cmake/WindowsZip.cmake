# The Windows download: zarvex-<version>-win64.zip (or -win32.zip from the 32-bit build)
# holding zarvex.exe, zarvex-swarm.exe, stripped, and a short README, in one folder. Made with
# every build; nothing else is needed to run the programs.
if(CMAKE_SIZEOF_VOID_P EQUAL 8)
  set(ZARVEX_ZIP_PLATFORM win64)
  set(ZARVEX_ZIP_BITS 64)
else()
  set(ZARVEX_ZIP_PLATFORM win32)
  set(ZARVEX_ZIP_BITS 32)
endif()
set(ZARVEX_VERSION ${PROJECT_VERSION})
set(zip_folder zarvex-${PROJECT_VERSION}-${ZARVEX_ZIP_PLATFORM})
set(zip_stage ${CMAKE_BINARY_DIR}/zip-stage)
set(zip_file ${CMAKE_BINARY_DIR}/${zip_folder}.zip)
configure_file(${PROJECT_SOURCE_DIR}/packaging/windows/README.txt ${zip_stage}/README.txt @ONLY)

add_custom_command(
  OUTPUT ${zip_file}
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${zip_stage}/${zip_folder} ${zip_file}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${zip_stage}/${zip_folder}
  COMMAND ${CMAKE_STRIP} -o ${zip_stage}/${zip_folder}/zarvex.exe $<TARGET_FILE:zarvex>
  COMMAND ${CMAKE_STRIP} -o ${zip_stage}/${zip_folder}/zarvex-swarm.exe $<TARGET_FILE:zarvex-swarm>
  COMMAND ${CMAKE_COMMAND} -E copy ${zip_stage}/README.txt ${zip_stage}/${zip_folder}/README.txt
  COMMAND ${CMAKE_COMMAND} -E chdir ${zip_stage} ${CMAKE_COMMAND} -E tar cf ${zip_file} --format=zip ${zip_folder}
  DEPENDS zarvex zarvex-swarm ${zip_stage}/README.txt
  COMMENT "Packing ${zip_folder}.zip")
add_custom_target(windows-zip ALL DEPENDS ${zip_file})

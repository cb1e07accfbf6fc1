# Writes the site's resources.js (cmake -P, at build time): INPUTS is the template, then the
# strings and the About box (app/res); PAGE_VALUES the program that prints the address's
# fields and the commands' ids, run by NODE.
list(GET INPUTS 0 template)
list(GET INPUTS 1 strings)
list(GET INPUTS 2 about)
file(READ ${strings} ZARVEX_STRINGS)
file(READ ${about} ZARVEX_ABOUT)
set(ZARVEX_VERSION ${VERSION})
execute_process(COMMAND ${NODE} ${PAGE_VALUES}
                OUTPUT_VARIABLE ZARVEX_PAGE_VALUES OUTPUT_STRIP_TRAILING_WHITESPACE
                RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${PAGE_VALUES} failed (${status})")
endif()
configure_file(${template} ${OUTPUT} @ONLY)

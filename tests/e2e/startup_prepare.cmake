# Leaves the data root of an earlier run for the installed-content flow: the
# French content unpacked into the documents folder, as a finished download
# leaves it, and a settings file that chose French and quick transitions.
# Run as cmake -DROOT=<data root> -DCONTENTGEN=<contentgen binary> -P startup_prepare.cmake.
file(REMOVE_RECURSE ${ROOT})
file(MAKE_DIRECTORY ${ROOT}/documents)
set(served ${ROOT}/served)
execute_process(COMMAND ${CONTENTGEN} --out ${served} --seed 7 --date 2026-06-15 RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "contentgen failed: ${rc}")
endif()
file(GLOB packages ${served}/valdoria/content/fr/*.zip)
list(FILTER packages EXCLUDE REGEX "travelOffer")
foreach(zip ${packages})
  file(ARCHIVE_EXTRACT INPUT ${zip} DESTINATION ${ROOT}/documents)
endforeach()
file(COPY_FILE ${served}/valdoria/db/dbVersions5.1 ${ROOT}/documents/dbVersions)
file(WRITE ${ROOT}/documents/appSettings.params "{\"language\": \"fr\", \"uiQuickTransition\": true}\n")

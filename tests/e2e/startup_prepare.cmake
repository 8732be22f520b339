# Leaves the data root of an earlier run for the installed-content flow: a place
# database in the documents folder and a settings file that chose French and
# quick transitions. Run as cmake -DROOT=<data root> -P startup_prepare.cmake.
file(REMOVE_RECURSE ${ROOT})
file(MAKE_DIRECTORY ${ROOT}/documents)
file(WRITE ${ROOT}/documents/data.db "content")
file(WRITE ${ROOT}/documents/appSettings.params "{\"language\": \"fr\", \"uiQuickTransition\": true}\n")

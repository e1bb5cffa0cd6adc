# Run by CPack once the package's files are staged (CPACK_PRE_BUILD_SCRIPTS):
# Debian keeps the programs of games in /usr/games, so the package's program
# moves there from /usr/bin. The installed game finds its resources from its
# own folder the same way from either (../share/zarvok).
set(stage "${CPACK_TEMPORARY_INSTALL_DIRECTORY}")
if(NOT EXISTS "${stage}/usr/bin/zarvok")
    message(FATAL_ERROR "games_layout: ${stage}/usr/bin/zarvok is not staged")
endif()
file(MAKE_DIRECTORY "${stage}/usr/games")
file(RENAME "${stage}/usr/bin/zarvok" "${stage}/usr/games/zarvok")
# Nothing else is installed there: the folder goes too (file(REMOVE) takes
# files only).
file(GLOB left "${stage}/usr/bin/*")
if(NOT left)
    file(REMOVE_RECURSE "${stage}/usr/bin")
endif()

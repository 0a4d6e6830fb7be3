# What `cmake --install` puts under the prefix: the game and the server in bin/, the libraries they share in
# lib/mirvo/, the baked assets in share/mirvo/assets (where the programs look for them first), and the desktop
# entry with its icon.

set(MIRVO_INSTALL_LIBDIR "${CMAKE_INSTALL_LIBDIR}/mirvo")
# The programs find the libraries beside them in the prefix, wherever it was moved to.
file(RELATIVE_PATH libraries_from_programs "/${CMAKE_INSTALL_BINDIR}" "/${MIRVO_INSTALL_LIBDIR}")
set_target_properties(mirvo mirvo-server PROPERTIES INSTALL_RPATH "$ORIGIN/${libraries_from_programs}")
set_target_properties(mirvo_common mirvo_game mirvo_server PROPERTIES INSTALL_RPATH "$ORIGIN")

install(TARGETS mirvo mirvo-server RUNTIME DESTINATION "${CMAKE_INSTALL_BINDIR}")
install(TARGETS mirvo_common mirvo_game mirvo_server LIBRARY DESTINATION "${MIRVO_INSTALL_LIBDIR}")
install(DIRECTORY "${MIRVO_ASSETS_DIR}/" DESTINATION "${CMAKE_INSTALL_DATADIR}/mirvo/assets"
    PATTERN ".*" EXCLUDE)
install(FILES src/host/desktop/mirvo.desktop DESTINATION "${CMAKE_INSTALL_DATADIR}/applications")
install(FILES "${MIRVO_ASSETS_DIR}/Icon/mirvo.png" DESTINATION "${CMAKE_INSTALL_DATADIR}/icons/hicolor/256x256/apps")

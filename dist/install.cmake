# Two layouts from one build.
#
# `cmake --install build` lays the game out as one self-contained folder that
# the player may write to, by default ~/Games/Smudgeclash; the record then
# lives beside the executable. The desktop entry, icons and metainfo also go
# to the user's XDG data directory so that menus and software centres find
# the game; turn that off with -DSMUDGECLASH_DESKTOP_INTEGRATION=OFF.
#
# The component "system" is the layout of a distribution's package, and what
# `cpack -G DEB` packages: the game in /usr/games, the desktop entry, icons,
# metainfo, man page and copyright under /usr/share. Each player's record then
# lives in their own data folder. It is installed only when asked for by name:
#   cmake --install build --component system --prefix /usr

# --- The self-contained folder ------------------------------------------------
if(CMAKE_INSTALL_PREFIX_INITIALIZED_TO_DEFAULT)
  set(CMAKE_INSTALL_PREFIX "$ENV{HOME}/Games/Smudgeclash" CACHE PATH "Install folder" FORCE)
endif()
option(SMUDGECLASH_DESKTOP_INTEGRATION "Also install the desktop entry and icons into the user's XDG data directory" ON)
if(DEFINED ENV{XDG_DATA_HOME} AND NOT "$ENV{XDG_DATA_HOME}" STREQUAL "")
  set(SMUDGECLASH_XDG_DATA "$ENV{XDG_DATA_HOME}" CACHE PATH "XDG data directory for desktop integration")
else()
  set(SMUDGECLASH_XDG_DATA "$ENV{HOME}/.local/share" CACHE PATH "XDG data directory for desktop integration")
endif()

set(SMUDGECLASH_EXEC "${CMAKE_INSTALL_PREFIX}/smudgeclash")
configure_file(dist/smudgeclash.desktop.in ${CMAKE_BINARY_DIR}/smudgeclash.desktop @ONLY)
set(SMUDGECLASH_METAINFO dist/io.github.smudgeclash.Smudgeclash.metainfo.xml)

install(TARGETS smudgeclash DESTINATION .)
install(FILES ${CMAKE_BINARY_DIR}/smudgeclash.desktop ${SMUDGECLASH_METAINFO} DESTINATION .)
install(FILES ${SMUDGECLASH_ASSET_DIR}/icon-32.png DESTINATION icons RENAME smudgeclash-32.png)
install(FILES ${SMUDGECLASH_ASSET_DIR}/icon-256.png DESTINATION icons RENAME smudgeclash-256.png)
if(SMUDGECLASH_DESKTOP_INTEGRATION)
  install(FILES ${CMAKE_BINARY_DIR}/smudgeclash.desktop DESTINATION ${SMUDGECLASH_XDG_DATA}/applications)
  install(FILES ${SMUDGECLASH_METAINFO} DESTINATION ${SMUDGECLASH_XDG_DATA}/metainfo)
  install(FILES ${SMUDGECLASH_ASSET_DIR}/icon-32.png
          DESTINATION ${SMUDGECLASH_XDG_DATA}/icons/hicolor/32x32/apps RENAME smudgeclash.png)
  install(FILES ${SMUDGECLASH_ASSET_DIR}/icon-256.png
          DESTINATION ${SMUDGECLASH_XDG_DATA}/icons/hicolor/256x256/apps RENAME smudgeclash.png)
endif()

# --- The system layout ----------------------------------------------------------
set(SMUDGECLASH_SYSTEM_PREFIX /usr)
set(SMUDGECLASH_SYSTEM_DIR ${CMAKE_BINARY_DIR}/system)
set(SMUDGECLASH_EXEC "${SMUDGECLASH_SYSTEM_PREFIX}/games/smudgeclash")
configure_file(dist/smudgeclash.desktop.in ${SMUDGECLASH_SYSTEM_DIR}/smudgeclash.desktop @ONLY)
set(SMUDGECLASH_VERSION ${PROJECT_VERSION})
configure_file(dist/smudgeclash.6 ${SMUDGECLASH_SYSTEM_DIR}/smudgeclash.6 @ONLY)
configure_file(dist/changelog ${SMUDGECLASH_SYSTEM_DIR}/changelog COPYONLY)
# Debian wants manual pages and changelogs compressed, without a time stamp.
add_custom_command(
  OUTPUT ${SMUDGECLASH_SYSTEM_DIR}/smudgeclash.6.gz ${SMUDGECLASH_SYSTEM_DIR}/changelog.gz
  COMMAND gzip -9nkf smudgeclash.6 changelog
  WORKING_DIRECTORY ${SMUDGECLASH_SYSTEM_DIR}
  DEPENDS ${SMUDGECLASH_SYSTEM_DIR}/smudgeclash.6 ${SMUDGECLASH_SYSTEM_DIR}/changelog
  COMMENT "Compressing the man page and the changelog")
add_custom_target(smudgeclash_system_files ALL
  DEPENDS ${SMUDGECLASH_SYSTEM_DIR}/smudgeclash.6.gz ${SMUDGECLASH_SYSTEM_DIR}/changelog.gz)

set(system COMPONENT system EXCLUDE_FROM_ALL)
install(TARGETS smudgeclash DESTINATION games ${system})
install(FILES ${SMUDGECLASH_SYSTEM_DIR}/smudgeclash.desktop DESTINATION share/applications ${system})
install(FILES ${SMUDGECLASH_METAINFO} DESTINATION share/metainfo ${system})
install(FILES ${SMUDGECLASH_ASSET_DIR}/icon-32.png
        DESTINATION share/icons/hicolor/32x32/apps RENAME smudgeclash.png ${system})
install(FILES ${SMUDGECLASH_ASSET_DIR}/icon-256.png
        DESTINATION share/icons/hicolor/256x256/apps RENAME smudgeclash.png ${system})
install(FILES ${SMUDGECLASH_SYSTEM_DIR}/smudgeclash.6.gz DESTINATION share/man/man6 ${system})
install(FILES dist/copyright ${SMUDGECLASH_SYSTEM_DIR}/changelog.gz DESTINATION share/doc/smudgeclash ${system})

# --- The relay's system layout ------------------------------------------------
# The component "relay" is the second Debian package, smudgeclash-relay: the
# program in /usr/sbin, its systemd unit, man page, copyright and changelog.
# The program is a target of its own; until it is built, there is no such
# package and `cpack -G DEB` makes the game's alone.
if(TARGET smudgeclash-relay)
  configure_file(dist/smudgeclash-relay.8 ${SMUDGECLASH_SYSTEM_DIR}/smudgeclash-relay.8 @ONLY)
  configure_file(dist/smudgeclash-relay.changelog ${SMUDGECLASH_SYSTEM_DIR}/relay/changelog COPYONLY)
  add_custom_command(
    OUTPUT ${SMUDGECLASH_SYSTEM_DIR}/smudgeclash-relay.8.gz ${SMUDGECLASH_SYSTEM_DIR}/relay/changelog.gz
    COMMAND gzip -9nkf smudgeclash-relay.8 relay/changelog
    WORKING_DIRECTORY ${SMUDGECLASH_SYSTEM_DIR}
    DEPENDS ${SMUDGECLASH_SYSTEM_DIR}/smudgeclash-relay.8 ${SMUDGECLASH_SYSTEM_DIR}/relay/changelog
    COMMENT "Compressing the relay's man page and changelog")
  add_custom_target(smudgeclash_relay_system_files ALL
    DEPENDS ${SMUDGECLASH_SYSTEM_DIR}/smudgeclash-relay.8.gz ${SMUDGECLASH_SYSTEM_DIR}/relay/changelog.gz)

  set(relay COMPONENT relay EXCLUDE_FROM_ALL)
  install(TARGETS smudgeclash-relay DESTINATION sbin ${relay})
  install(FILES dist/smudgeclash-relay.service DESTINATION lib/systemd/system ${relay})
  install(FILES ${SMUDGECLASH_SYSTEM_DIR}/smudgeclash-relay.8.gz DESTINATION share/man/man8 ${relay})
  install(FILES dist/copyright ${SMUDGECLASH_SYSTEM_DIR}/relay/changelog.gz
          DESTINATION share/doc/smudgeclash-relay ${relay})
  install(FILES dist/haproxy/smudgeclash.cfg DESTINATION share/doc/smudgeclash-relay/examples
          RENAME haproxy.cfg ${relay})
endif()

# --- The Debian packages: cpack -G DEB (in the build folder) --------------------
set(CPACK_PACKAGE_NAME smudgeclash)
set(CPACK_PACKAGE_VENDOR "Smudgeclash")
set(CPACK_PACKAGE_CONTACT "Smudgeclash maintainers <maintainers@users.noreply.c-seed-47b616e3.example>")
# Each package's description starts with its own summary line. CPack's
# Debian generator would put the project's summary before every one of them,
# so the project keeps CPack's default summary, which that generator leaves out.
set(SMUDGECLASH_SUMMARY "paint the floor in your colour before your friends do")
# Lines of at most 79 characters: dpkg indents each by one, and lintian
# warns about those longer than 80.
set(CPACK_PACKAGE_DESCRIPTION "Smudgeclash is an arcade game for one to four players on one keyboard,
on game controllers, or both. Each player steers a paint brush over the floor
and paints wherever it goes. Power-ups give a thick brush, double speed or a
big blot of paint, or stop everyone else from painting. Brushes that collide
bounce apart and crawl for a while. When the time is up, the largest share of
the floor wins.

Alone, you play for the high score, which the game keeps for each player.")
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGING_INSTALL_PREFIX ${SMUDGECLASH_SYSTEM_PREFIX})
# One package per component: "system" is the game's, "relay" the relay's.
set(CPACK_COMPONENTS_ALL system)
if(TARGET smudgeclash-relay)
  list(APPEND CPACK_COMPONENTS_ALL relay)
endif()
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_GROUPING IGNORE)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_STRIP_FILES ON)
# The shared libraries come from dpkg-shlibdeps; the font is read at run time.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_SYSTEM_PACKAGE_NAME smudgeclash)
set(CPACK_DEBIAN_SYSTEM_PACKAGE_DEPENDS "fonts-comic-neue")
set(CPACK_DEBIAN_SYSTEM_DESCRIPTION "${SMUDGECLASH_SUMMARY}\n${CPACK_PACKAGE_DESCRIPTION}")

set(CPACK_DEBIAN_RELAY_PACKAGE_NAME smudgeclash-relay)
set(CPACK_DEBIAN_RELAY_PACKAGE_SECTION net)
set(CPACK_DEBIAN_RELAY_DESCRIPTION "relay server for online Smudgeclash games
smudgeclash-relay lets Smudgeclash players meet without forwarding a port:
one player creates a game on the relay and gets a short room code, and the
others join with that code from the game or from a browser. It runs many
games at once, without a window, and serves the game's page over HTTP.

The package runs it as a systemd service under a dynamic user in a sandbox.
Many relays scale out behind HAProxy, routed by the room code.")
set(CPACK_PROJECT_CONFIG_FILE ${CMAKE_SOURCE_DIR}/dist/cpack_checks.cmake)
include(CPack)

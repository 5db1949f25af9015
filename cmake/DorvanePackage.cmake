# SPDX-License-Identifier: GPL-3.0-or-later
# The Debian package: "cpack -G DEB" in the build folder (see the README).
# dpkg-shlibdeps reads the libraries the program links; the plug-ins Qt loads
# at run time are named here, since no linker sees them.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME dorvane)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "The Dorvane developers")
set(CPACK_PACKAGE_CONTACT "The Dorvane developers <dorvane@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "backgammon against a friend or the computer")
set(CPACK_PACKAGE_DESCRIPTION
    "Dorvane is backgammon on a wooden board. Two people can play at one screen,\n"
    "or one person can play the computer, which takes the brown chips and plays\n"
    "at one of three levels: Beginner, Advanced, or Expert (a learned evaluator\n"
    "that looks a roll ahead). Chips move by drag and drop, the game checks every\n"
    "move and rolls the dice. Undo takes back a move, Hint shows the Expert's\n"
    "choice, Statistics counts the games and checks that the dice are fair, and\n"
    "the View menu fits the board to the window and turns the guides on or off.\n"
    "With sound effects and a help book, in English and in Spanish.")
string(JOIN "" CPACK_PACKAGE_DESCRIPTION ${CPACK_PACKAGE_DESCRIPTION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://dorvane.example.org/")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The help book is an SQLite database that Qt opens through its SQL plug-in;
# the window needs the platform plug-ins. dpkg-shlibdeps reads the program and
# the two modules beside it.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libqt6sql6-sqlite, qt6-qpa-plugins")
# Qt's own texts (a line edit's menu) in the player's language.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-translations-l10n")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
include(CPack)

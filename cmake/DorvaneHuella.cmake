# SPDX-License-Identifier: GPL-3.0-or-later
# Run as a script: writes into OUTPUT a header that gives the size and the
# MD5 of INPUT under the names PREFIX<Tamano> and PREFIX<Huella>, so that
# the program can tell its own copy of a file from a damaged one.
#   cmake -DINPUT=... -DOUTPUT=... -DPREFIX=... -P DorvaneHuella.cmake
file(SIZE "${INPUT}" tamano)
file(MD5 "${INPUT}" huella)
set(texto "// Written by the build (cmake/DorvaneHuella.cmake): do not edit.\n#pragma once\n\n")
string(APPEND texto "inline constexpr long long ${PREFIX}Tamano = ${tamano};\n")
string(APPEND texto "inline constexpr char ${PREFIX}Huella[] = \"${huella}\";\n")
file(WRITE "${OUTPUT}.tmp" "${texto}")
file(COPY_FILE "${OUTPUT}.tmp" "${OUTPUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUTPUT}.tmp")

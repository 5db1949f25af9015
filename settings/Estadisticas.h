// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the game counts for the Statistics dialog: the games won per kind of game
// and the dice thrown for each side, in this run and over all runs.
//
// The totals of all runs live in the settings file, section "Estadisticas", one
// decimal text per key, beside the preferences and apart from them. A value
// that is not a whole number the game could have written reads as zero and
// spoils nothing else. They are written when a game is won and on a confirmed
// exit; what was counted since the last write is added to what the file holds
// then, so two runs of the game from one folder both keep their counts.
//
// Beside the counts, the same section keeps the person's reviewed games, the
// latest kMaximoRevisados, in one key ("Revisados"): per game the moment it
// ended, the winning chance the person lost per move on average, and the moves
// judged. A file from before has no such key and simply holds none; an entry
// that is not one the game could have written is skipped, the others kept.

#include <QString>

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace dorvane {

// The dice of one side: each face, the doubles and the rolls.
struct DadosDeUnLado {
    std::array<uint64_t, 6> caras{};  // caras[k]: how often face k + 1 was thrown
    uint64_t dobles = 0;
    uint64_t tiradas = 0;  // rolls of two dice

    uint64_t Total() const;  // faces thrown
    bool operator==(const DadosDeUnLado&) const = default;
};

struct Totales {
    std::array<DadosDeUnLado, 2> dados;  // 0 white, 1 brown
    // ganadas[nivel][0] games white won, [1] games brown won, for nivel 0 (two
    // players), 1 (against the computer at Beginner), 2 (at Advanced) and 3 (at
    // Expert).
    std::array<std::array<uint64_t, 2>, 4> ganadas{};

    Totales& operator+=(const Totales& o);
    bool operator==(const Totales&) const = default;
};

// Pearson's chi-square of six face counts against a fair die (all faces 1/6).
double ChiCuadrado(const std::array<uint64_t, 6>& caras);

enum class Veredicto : uint8_t {
    PocosDatos,  // fewer than five throws expected per face: no judgement
    Justo,       // consistent with fair dice at the 1 % level
    Injusto,     // a fair die gives such counts less than once in a hundred
};
// The chi-square test at the 1 % level, five degrees of freedom.
Veredicto Juzgar(const std::array<uint64_t, 6>& caras);
inline constexpr double kChiCuadrado1Por100 = 15.086;  // the 99th percentile, 5 degrees of freedom

// One finished game as the review judged the person's moves in it.
struct JuegoRevisado {
    int64_t fecha = 0;     // when it ended, seconds since 1970-01-01 UTC
    double perdida = 0;    // mean winning chance lost per move judged, 0..1
    uint32_t jugadas = 0;  // moves judged (forced ones are not)
    bool operator==(const JuegoRevisado&) const = default;
};
inline constexpr size_t kMaximoRevisados = 200;

class Estadisticas {
public:
    // archivo: the settings file (Configuracion::Archivo()). Reads the stored totals.
    explicit Estadisticas(const QString& archivo);

    // A complete roll for `lado` (1 white, -1 brown).
    void Tirada(int16_t lado, int16_t d1, int16_t d2);
    // A game won by `ganador` (1 white, -1 brown); `nivel` as in Totales::ganadas.
    void Partida(uint8_t nivel, int16_t ganador);

    // A finished game reviewed (nothing for one with no move judged).
    void Revisado(const JuegoRevisado& juego);

    const Totales& EstaVez() const { return estaVez_; }
    // The reviewed games of every run, oldest first, at most kMaximoRevisados:
    // what the file held when last read or written, and this run's since.
    std::vector<JuegoRevisado> Revisados() const;
    // Every run's totals: what the file held when last read or written, and
    // what this run counted since.
    Totales Siempre() const;

    // Adds what was counted since the last write to the file's totals. False
    // when the file could not be written; the counts are then kept and go with
    // the next write. A file that was not valid INI is replaced, keeping what
    // could be read of it, as the preferences do on exit.
    bool Guardar();
    // Every total back to zero, this run's and the file's. False when the file
    // could not be written (this run's totals are zero all the same).
    bool Reiniciar();

    // The totals a settings file holds; a missing or unreadable file holds none.
    static Totales Leer(const QString& archivo);
    static std::vector<JuegoRevisado> LeerRevisados(const QString& archivo);
    const QString& Archivo() const { return archivo_; }

private:
    QString archivo_;
    Totales guardado_;   // as the file held them
    Totales pendiente_;  // counted since the last write
    Totales estaVez_;
    std::vector<JuegoRevisado> revisadosGuardados_;  // as the file held them
    std::vector<JuegoRevisado> revisadosPendientes_;  // reviewed since the last write
};

}  // namespace dorvane

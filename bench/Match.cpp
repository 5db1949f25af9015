// SPDX-License-Identifier: GPL-3.0-or-later
#include "bench/Match.h"

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <cstdlib>
#include <memory>
#include <optional>

#include "bench/Colocar.h"
#include "bench/Gnubg.h"
#include "bench/SelfPlay.h"
#include "computer/Computer.h"
#include "computer/Experto.h"
#include "game/Mat.h"
#include "game/Registro.h"

namespace dorvane::match {

namespace {

using Reloj = std::chrono::steady_clock;

// Plays series of backgammon games between two kinds of player and gathers wins, thinking times
// and, if asked, a record of each game. Jugar builds a new Partida for each game number; Partida
// sets up a board with its own host and loops over turns, sending each to gnubg, the Expert,
// pubeval or the board's computer. The board's computer plays brown, so a white one works on a
// second, mirrored board whose steps are copied back. Anfitrion answers the board's questions
// without a user and passes each roll to Grabador, which rebuilds the steps of the turn before.
double Ms(Reloj::time_point a, Reloj::time_point b) { return std::chrono::duration<double, std::milli>(b - a).count(); }

bool EsComputadora(Jugador j) { return j == Jugador::Principiante || j == Jugador::Avanzado; }

// Keeps the game as a record, turn by turn, from what the board shows: at each
// roll the turn before is closed, its steps found from where it began and
// where it ended (the generator lists every end the rule allows, each with a
// way to it).
class Grabador {
public:
    Registro registro;
    uint64_t malos = 0;  // turns that ended where the rule allows no turn to end

    void Tirada(const Estado& e, int16_t lado, int16_t d1, int16_t d2) {
        // Must come before AgregarTurno: Cerrar works on the last turn in the record, which has to
        // be the one that just ended.
        Cerrar(e);
        registro.AgregarTurno(lado, d1, d2);
        inicio_ = Posicion::De(e);
        abierto_ = true;
    }
    // The turn in progress is over: the board stands where it ended.
    void Cerrar(const Estado& e) {
        if (!abierto_) return;
        // Cleared at once, so closing the same turn again adds no steps.
        abierto_ = false;
        const Posicion fin = Posicion::De(e);
        const TurnoJugado& t = registro.turnos.back();
        const Dados dados = Dados::Tirada(t.dado1, t.dado2);
        gen_.Generar(inicio_, dados, t.color, turnos_, registro.regla);
        for (const TurnoCompleto& c : turnos_) {
            // Only the end position is compared. The steps recorded are those of the first listed
            // turn that ends there, which may differ from the order in which they were played.
            if (!(c.final == fin)) continue;
            for (int k = 0; k < c.n; ++k) registro.AgregarPaso(c.pasos[static_cast<size_t>(k)]);
            const Instante ahora = registro.En(registro.turnos.size() - 1, static_cast<size_t>(c.n));
            // Dice left over with no winner mean the turn stopped short, so it is marked as a
            // pass. A turn without steps comes here too, with both dice unused.
            if (!ahora.dados.Agotados() && registro.ganador == 0) registro.MarcarPase();
            return;
        }
        ++malos;
    }

private:
    GeneradorTurnos gen_;
    std::vector<TurnoCompleto> turnos_;
    Posicion inicio_;
    bool abierto_ = false;
};

class Anfitrion : public Host {
public:
    Anfitrion(Programa& p, uint64_t semilla) : p_(p), azar_(semilla) {}
    void PlaySound(std::string_view) override {}
    void SystemBeep() override {}
    int MessageBox(std::string_view, std::string_view, int style) override {
        // The low three bits of style hold the kind of buttons; a yes/no question is answered yes,
        // so the game never waits for anyone.
        return (style & 7) == Estilo::SiNo ? Boton::Si : Boton::Ok;
    }
    // Carries on at once in the same call instead of going back to an event loop first.
    void Ceder(std::function<void()> seguir) override { seguir(); }
    void ShowStartingPlayer(std::function<void(int16_t)> elegido) override { elegido(blancasEmpiezan ? kCafe : kBlanca); }
    double Random() override { return azar_.Uniforme(); }
    void SetBusy(bool) override {}
    void SetHelpContext(int) override {}
    bool SoundItemEnabled() const override { return false; }
    bool BeginnerChecked() const override { return nivel == 1; }
    void DiceRolled(int16_t side, int16_t d1, int16_t d2) override {
        // Runs on each roll, while the board still shows where the turn begins; both pointers are
        // set together, and only when games are kept.
        if (grabador != nullptr && tablero != nullptr) grabador->Tirada(tablero->estado(), side, d1, d2);
    }

    bool blancasEmpiezan = true;
    int nivel = 2;
    Grabador* grabador = nullptr;  // the game's record, when it is kept
    const Board* tablero = nullptr;

private:
    Programa& p_;
    selfplay::Azar azar_;
};

// Times the brown computer's steps: one turn is one decision.
struct Cronometro : ComputerWatcher {
    void AntesDelPaso(int16_t, int16_t) override { inicio = Reloj::now(); }
    // Adds up the steps of one turn; Partida::Jugar collects the sum and sets it back to zero.
    void DespuesDelPaso(const Jugada&) override { turno += Ms(inicio, Reloj::now()); }
    Reloj::time_point inicio;
    double turno = 0;
};

// Plays one step of `desde`/`hasta` (in the board's terms) for `color`.
void Ejecutar(Board& b, int16_t color, PasoTurno p) {
    const bool blanca = color == kBlanca;
    // White's bar has one number as an origin and another as a chip list, so Levantar gets the
    // first and LST the second. Other origins serve as both.
    const int loc = p.desde == kOrigenBarraBlanca ? kBarraBlanca : p.desde;
    b.Levantar(p.desde);
    const int16_t chip = b.estado().LST[loc].Top();
    if (p.hasta == kFueraBlanca || p.hasta == kFueraCafe)
        b.Adios_DragDrop(blanca ? 1 : 0, Ficha_Ref{blanca ? Arreglo::Blanca : Arreglo::Cafe, chip});
    else
        b.Mover(color, chip, p.hasta);
}

class Partida {
public:
    // `gnubgA` and `gnubgB` play A's and B's turns when they are gnubg.
    Partida(Jugador a, Jugador b, const Red* red, uint64_t seed, uint64_t g, Experto::Busqueda busqueda,
            const Ajustes& ajustes = {}, Gnubg* gnubgA = nullptr, Gnubg* gnubgB = nullptr)
        : host_(programa_, seed * 0x9E3779B97F4A7C15ull + g), board_(programa_, host_), computer_(board_) {
        // A Beginner or Advanced player takes brown when the other is not one.
        aBlanca_ = EsComputadora(b) || !EsComputadora(a);
        // With only one Beginner or Advanced player, it gets brown: beginner against expert makes
        // A brown. If both are, or neither is, A is white.
        blanca_ = aBlanca_ ? a : b;
        cafe_ = aBlanca_ ? b : a;
        gnubgBlanca_ = aBlanca_ ? gnubgA : gnubgB;
        gnubgCafe_ = aBlanca_ ? gnubgB : gnubgA;
        // Game 0 with A brown compares true with false, so white does not begin and A does; in
        // game 1 B begins.
        host_.blancasEmpiezan = (g % 2 == 0) == aBlanca_;  // A begins the even games
        board_.Cargar_Controles();
        board_.Ordenar();
        board_.Dimensionar_Tableros();
        board_.SetComputer(&computer_);
        computer_.SetWatcher(&reloj_);
        programa_.Velocidad = 1;
        if (red != nullptr) {
            experto_.emplace(*red, busqueda);
        }
        // White is a Beginner or Advanced player only when brown is one too, so the mirrored board
        // is built just for those games.
        if (EsComputadora(blanca_)) {
            espejo_ = std::make_unique<Reflejo>(seed ^ g);
            espejo_->host.nivel = blanca_ == Jugador::Principiante ? 1 : 2;
            espejo_->programa.Nivel = static_cast<uint8_t>(espejo_->host.nivel);
            espejo_->programa.Velocidad = 1;
        }
        // gnubg knows only the standard move rule: its opponent plays by it too.
        const bool estandar = ajustes.estandar || EsGnubg(a) || EsGnubg(b);
        // Has to follow the creation of experto_ and espejo_, since Reglas sets the rule only on
        // those that exist.
        Reglas(estandar);
        if (!ajustes.grabar.empty()) {
            grabador_ = std::make_unique<Grabador>();
            grabador_->registro.regla = estandar ? Regla::Estandar : Regla::Libre;
            grabador_->registro.izquierda = aBlanca_ ? kBlanca : kCafe;
            grabador_->registro.nombres[aBlanca_ ? 0 : 1] = Nombre(a);
            grabador_->registro.nombres[aBlanca_ ? 1 : 0] = Nombre(b);
            host_.grabador = grabador_.get();
            host_.tablero = &board_;
        }
    }

    // The record of the game played, its last turn closed; null when none is kept.
    Grabador* Grabacion() {
        // The last turn has no later roll to close it, so it is closed here. Call this after
        // Jugar, or the record lacks that turn's steps.
        if (grabador_) grabador_->Cerrar(board_.estado());
        return grabador_.get();
    }

    // 1 when white won, -1 brown, 0 unfinished.
    int Jugar(std::vector<double>& msBlanca, std::vector<double>& msCafe) {
        if (EsComputadora(cafe_)) {
            // Set before the click, because the host's BeginnerChecked answers from nivel.
            host_.nivel = cafe_ == Jugador::Principiante ? 1 : 2;
            board_.mnuVs_Click();
        } else {
            board_.mnuNew_Click();
        }
        // The cap ends a game that doesn't finish by itself; with neither side at 15 chips off, it
        // returns 0.
        for (int acciones = 0; acciones < 20000 && board_.estado().Jugando; ++acciones) {
            // Brown's computer has played by the time the call that rolled returns, so its time is
            // picked up at the next pass, or after the loop when its turn ended the game.
            if (reloj_.turno > 0) {
                msCafe.push_back(reloj_.turno);
                reloj_.turno = 0;
            }
            const int16_t lado = board_.estado().Turno;
            const Jugador j = lado == kBlanca ? blanca_ : cafe_;
            auto& ms = lado == kBlanca ? msBlanca : msCafe;
            if (EsComputadora(j) && lado == kCafe) break;  // brown's computer plays inside the roll
            if (EsComputadora(j))
                PasoEspejo();  // only white gets here: brown's computer plays inside the roll
            else
                Turno(j, lado, ms);
        }
        if (reloj_.turno > 0) msCafe.push_back(reloj_.turno);
        if (board_.estado().LST[kFueraBlanca].Count() == 15) return 1;
        if (board_.estado().LST[kFueraCafe].Count() == 15) return -1;
        return 0;
    }

    bool ABlanca() const { return aBlanca_; }

private:
    struct Reflejo {
        explicit Reflejo(uint64_t semilla) : host(programa, semilla), board(programa, host), computer(board) {
            board.Cargar_Controles();
            board.Ordenar();
            board.Dimensionar_Tableros();
        }
        // Kept in this order: the host takes the program, the board takes both, and the computer
        // takes the board.
        Programa programa;
        Anfitrion host;
        Board board;
        Computer computer;
    };

    // Both players by the same move rule: the boards' own judgement and the
    // whole-turn players' choice.
    void Reglas(bool estandar) {
        programa_.Estandar = estandar;
        if (espejo_) espejo_->programa.Estandar = estandar;
        const Regla regla = estandar ? Regla::Estandar : Regla::Libre;
        if (experto_) experto_->SetRegla(regla);
        pubeval_.SetRegla(regla);
    }

    void Turno(Jugador j, int16_t lado, std::vector<double>& ms) {
        const Posicion pos = Posicion::De(board_.estado());
        const Dados dados = Dados::De(board_.estado());
        const auto t0 = Reloj::now();
        Gnubg* gnubg = lado == kBlanca ? gnubgBlanca_ : gnubgCafe_;
        // Without a network there is no experto_, and an Expert player falls through to pubeval.
        // The turn is held as a copy, so it doesn't depend on the chooser's own list.
        const TurnoCompleto t = EsGnubg(j) && gnubg != nullptr   ? gnubg->Elegir(pos, dados, lado)
                                : j == Jugador::Experto && experto_ ? experto_->Elegir(pos, dados, lado)
                                                                    : pubeval_.Elegir(pos, dados, lado);
        ms.push_back(Ms(t0, Reloj::now()));
        // The board may end the game or hand over the turn on its own; the check before each step
        // keeps a leftover one from being played for the wrong side.
        for (int k = 0; k < t.n && board_.estado().Jugando && board_.estado().Turno == lado; ++k)
            Ejecutar(board_, lado, t.pasos[static_cast<size_t>(k)]);
        // A turn with no steps changes nothing on the board, so the pass has to be made
        // explicitly.
        if (t.n == 0 && board_.estado().Jugando && board_.estado().Turno == lado) board_.mnuPasar_Click();
    }

    // White played by the computer opponent on a mirrored board, one step at a
    // time; each step it takes there is taken here, mirrored back.
    void PasoEspejo() {
        Reflejo& e = *espejo_;
        // The mirror is set up again from the real board before each step, with the dice as they
        // stand now, so the two can't drift apart. White's position is shown there as brown's.
        Colocar(e.board, Espejo(Posicion::De(board_.estado())), kCafe, Dados::De(board_.estado()));
        const auto t0 = Reloj::now();
        e.computer.Paso();
        pasoEspejoMs_ += Ms(t0, Reloj::now());
        const Jugada& j = e.computer.Ultima();
        // Back to the real board's numbering: a step from 5 to 2 on the mirror is played from 18
        // to 21.
        const auto m = [](int p) { return static_cast<int8_t>(23 - p); };
        const int16_t antes = board_.estado().Turno;
        switch (j.tipo) {
            case Jugada::Tipo::Entrar: Ejecutar(board_, kBlanca, {kOrigenBarraBlanca, m(j.hasta)}); break;
            case Jugada::Tipo::Mover: Ejecutar(board_, kBlanca, {m(j.desde), m(j.hasta)}); break;
            case Jugada::Tipo::Sacar: Ejecutar(board_, kBlanca, {m(j.desde), kFueraBlanca}); break;
            case Jugada::Tipo::Pasar: board_.mnuPasar_Click(); break;
            default: board_.PasarTurno(); break;
        }
        // Several steps make one decision, so their times are summed until the turn changes hands
        // or the game ends.
        if (board_.estado().Turno != antes || !board_.estado().Jugando) {
            msBlancaEspejo.push_back(pasoEspejoMs_);
            pasoEspejoMs_ = 0;
        }
    }

public:
    std::vector<double> msBlancaEspejo;

private:
    // The order of these four matters: each is built with references to ones before it, and
    // members are destroyed in reverse.
    Programa programa_;
    Anfitrion host_;
    Board board_;
    Computer computer_;
    Cronometro reloj_;
    std::optional<Experto> experto_;
    Pubeval pubeval_;
    Gnubg* gnubgBlanca_ = nullptr;
    Gnubg* gnubgCafe_ = nullptr;
    std::unique_ptr<Reflejo> espejo_;
    std::unique_ptr<Grabador> grabador_;
    double pasoEspejoMs_ = 0;
    bool aBlanca_ = true;
    Jugador blanca_, cafe_;
};

}  // namespace

// Uses the other overload as its table, so the names read and written can't differ; j is left
// alone when nothing matches.
bool Nombre(const std::string& texto, Jugador& j) {
    for (Jugador k : {Jugador::Principiante, Jugador::Avanzado, Jugador::Experto, Jugador::Pubeval, Jugador::Gnubg,
                      Jugador::Gnubg1})
        if (texto == Nombre(k)) {
            j = k;
            return true;
        }
    return false;
}

const char* Nombre(Jugador j) {
    switch (j) {
        case Jugador::Principiante: return "beginner";
        case Jugador::Avanzado: return "advanced";
        case Jugador::Experto: return "expert";
        case Jugador::Pubeval: return "pubeval";
        case Jugador::Gnubg: return "gnubg";
        case Jugador::Gnubg1: return "gnubg1";
    }
    return "?";
}

namespace {

// Writes the game beside the others; false when it cannot be written whole.
bool Escribir(const std::string& carpeta, uint64_t g, const Registro& registro) {
    const auto texto = EscribirMat({registro});
    if (!std::holds_alternative<std::string>(texto)) return false;
    char nombre[32];
    std::snprintf(nombre, sizeof nombre, "game-%05llu.mat", static_cast<unsigned long long>(g));
    const std::filesystem::path destino = std::filesystem::path(carpeta) / nombre;
    // Written under a temporary name and renamed once complete, so a .mat file never appears half
    // written under its final name.
    std::filesystem::path temporal = destino;
    temporal += ".part";
    {
        std::ofstream f(temporal, std::ios::binary | std::ios::trunc);
        f << std::get<std::string>(texto);
        // Closed before the test, because buffered data may fail to be written only at this point.
        f.close();
        if (!f) return false;
    }
    std::error_code error;
    std::filesystem::rename(temporal, destino, error);
    return !error;
}

}  // namespace

bool EsGnubg(Jugador j) { return j == Jugador::Gnubg || j == Jugador::Gnubg1; }

Resultado Jugar(Jugador a, Jugador b, const Red* red, uint64_t seed, uint64_t first, uint64_t n,
                Experto::Busqueda busqueda, const Ajustes& ajustes) {
    Resultado r;
    // A gnubg process of its own for each gnubg player of these games.
    Gnubg gnubgA, gnubgB;
    for (auto [j, proceso] : {std::pair{a, &gnubgA}, std::pair{b, &gnubgB}}) {
        std::string error;
        // With no games to play no process is started. One that does start serves all the games of
        // this call.
        if (n > 0 && EsGnubg(j) && !proceso->Iniciar(j == Jugador::Gnubg1 ? 1 : 0, error)) {
            std::fprintf(stderr, "gnubg: %s\n", error.c_str());
            std::exit(3);
        }
    }
    for (uint64_t g = first; g < first + n; ++g) {
        // The game's seed comes from seed and g, not from first, so game 7 gets the same one
        // whichever range it is played in.
        Partida p(a, b, red, seed, g, busqueda, ajustes, &gnubgA, &gnubgB);
        std::vector<double> msBlanca, msCafe;
        const int ganador = p.Jugar(msBlanca, msCafe);
        if (Grabador* grabacion = p.Grabacion()) {
            r.bad_turns += grabacion->malos;
            if (!Escribir(ajustes.grabar, g, grabacion->registro)) ++r.unwritten;
        }
        // White's times from the mirrored board are kept apart from the others, so they are joined
        // before being shared out between A and B.
        msBlanca.insert(msBlanca.end(), p.msBlancaEspejo.begin(), p.msBlancaEspejo.end());
        auto& msA = p.ABlanca() ? msBlanca : msCafe;
        auto& msB = p.ABlanca() ? msCafe : msBlanca;
        r.a_ms.insert(r.a_ms.end(), msA.begin(), msA.end());
        r.b_ms.insert(r.b_ms.end(), msB.begin(), msB.end());
        ++r.games;
        // Unfinished games are taken out first, since 0 would otherwise read as a brown win. With
        // -1 and A brown, both sides of the next test are false, which gives A the win.
        if (ganador == 0)
            ++r.unfinished;
        else if ((ganador == 1) == p.ABlanca())
            ++r.a_wins;
        else
            ++r.b_wins;
    }
    return r;
}

}  // namespace dorvane::match

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The board of Dorvane: where every chip is, whose turn it is, what the dice
// show, and the rules that change all of that.
//
// The model also owns the board's geometry in twips (1/1440 inch, 15 to a pixel):
// every chip image's position, its shown and enabled flags and its place in the
// front-to-back order, the die images and the trays. Several rules read that
// geometry back (which point a chip stands on, where the next chip of a point is
// drawn), so it lives here, and the window only draws what it finds here.

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "game/Host.h"
#include "game/Programa.h"
#include "game/Tarea.h"

namespace dorvane {

class Registro;

// Colours: 1 white (`Blanca` chips), -1 brown (`Cafe` chips), 0 nobody.
inline constexpr int16_t kBlanca = 1;
inline constexpr int16_t kCafe = -1;

// Locations that are not points.
inline constexpr int16_t kBarraCafe = 24;     // brown chips that were hit
inline constexpr int16_t kBarraBlanca = 25;   // white chips that were hit
inline constexpr int16_t kFueraBlanca = 26;   // white chips borne off
inline constexpr int16_t kFueraCafe = 27;     // brown chips borne off
// Values of `Origen` that are not points.
inline constexpr int16_t kOrigenBarraBlanca = -1;
inline constexpr int16_t kOrigenBarraCafe = 24;
inline constexpr int16_t kColocando = -2;  // the starting position is being placed

// A location's chips, top first: element 0 is the chip that leaves next, and an
// arriving chip becomes the new element 0.
class Pila {
public:
    static constexpr int kCapacidad = 15;

    int16_t Count() const { return n_; }
    bool Empty() const { return n_ == 0; }
    int16_t operator[](int i) const { return chips_[n_ - 1 - i]; }
    int16_t Top() const { return (*this)[0]; }
    void Push(int16_t ficha);
    void Pop();
    void Clear() { n_ = 0; }
    bool Contains(int16_t ficha) const;
    // Two stacks are equal when they hold the same chips in the same order.
    friend bool operator==(const Pila& a, const Pila& b);

private:
    std::array<int8_t, kCapacidad> chips_{};  // bottom first
    int8_t n_ = 0;
};

// One point: where the next chip arriving there is drawn, and who owns it.
struct Punto {
    float Y = 0;        // twips
    int16_t Color = 0;  // 1, -1, or 0 when empty
    friend bool operator==(const Punto&, const Punto&) = default;
};

// An image of the board, in twips relative to the wooden case.
struct Imagen {
    float Left = 0, Top = 0, Width = 0, Height = 0;
    bool Visible = true;
    bool Enabled = true;
    int32_t Z = 0;  // front-to-back order: the greater is drawn in front
    friend bool operator==(const Imagen&, const Imagen&) = default;
};

struct ImagenDado : Imagen {
    int16_t Cara = 0;  // the face shown, 1..6, or 0 before the first roll
    friend bool operator==(const ImagenDado&, const ImagenDado&) = default;
};

// The two chip arrays; a dragged chip is known by its array and index.
enum class Arreglo : uint8_t { Blanca, Cafe };

struct Ficha_Ref {
    // A drag that no press started (the computer's own moves).
    static constexpr uint32_t kSinPrensa = 0;

    Arreglo arreglo;
    int16_t Index;
    // The turn whose press started the drag (Board::Vuelta()), or kSinPrensa.
    // A drop carrying another turn's stamp is refused.
    uint32_t vuelta = kSinPrensa;
    // The same chip, whichever press picked it up.
    friend bool operator==(const Ficha_Ref& a, const Ficha_Ref& b) {
        return a.arreglo == b.arreglo && a.Index == b.Index;
    }
};

// The computer's most recent step: the chip it moved and where that chip was
// drawn before it (where it stands now is the chip's own image).
struct PasoHecho {
    Ficha_Ref ficha;
    Imagen desde;
    friend bool operator==(const PasoHecho&, const PasoHecho&) = default;
};

// Everything a game is, as one value: the stacks and their order, the points,
// the turn, the dice, the flags, the trays and every image of the board with its
// place, shown and enabled flags and front-to-back order. A copy taken at any
// moment between two actions puts the game back exactly as it was. About 2 KB;
// aligned to a cache line so that copies between two values (Undo keeps some)
// run at full speed.
struct alignas(64) Estado {
    // ---- The game ----------------------------------------------------------
    std::array<Pila, 28> LST;
    std::array<Punto, 24> Puntos;
    int16_t Turno = 0;  // side to move: 1 white, -1 brown, 0 before the first game
    int16_t Origen = 0;
    bool Jugando = false;
    int16_t Valor_Dado1 = 0;
    int16_t Valor_Dado2 = 0;
    uint8_t Dobles = 0;
    bool Cafes_En_Casa = false;
    bool Blancas_En_Casa = false;
    int16_t Bandeja_Cafe = 0;
    int16_t Bandeja_Blanca = 0;

    // ---- Geometry (twips) --------------------------------------------------
    std::array<Imagen, 2> Tablero;    // the two board halves
    std::array<Imagen, 24> Triangle;  // the points
    std::array<Imagen, 15> Blanca;    // white chips
    std::array<Imagen, 15> Cafe;      // brown chips
    std::array<Imagen, 2> Adios;      // 0 brown's tray (top left), 1 white's (bottom left)
    std::array<ImagenDado, 2> Dado;   // die 1 and die 2
    int32_t Frente = 0;               // the Z of the image brought to the front last
    // The computer's last step, marked on the board until the person acts.
    std::optional<PasoHecho> UltimoPaso;

    Imagen& Chip(Ficha_Ref f) { return f.arreglo == Arreglo::Blanca ? Blanca[f.Index] : Cafe[f.Index]; }
    const Imagen& Chip(Ficha_Ref f) const { return f.arreglo == Arreglo::Blanca ? Blanca[f.Index] : Cafe[f.Index]; }

    friend bool operator==(const Estado&, const Estado&) = default;
};

// Who asks for the Pass command: the person at the menu or the computer.
enum class Actor : uint8_t { Persona, Computadora };

// Why a chip may not go where it was dropped.
enum class Rechazo : uint8_t {
    Ninguno,     // the move is accepted
    MismoPunto,  // dropped where it stands: nothing happens
    Atras,       // against the direction of play ("You can't move backwards.")
    Ocupado,     // two or more opposing chips stand there (the "already occupied" box)
    SinDado,     // no shown die fits the distance: refused silently
    Estandar,    // a die fits, but the standard move rule forbids the step: refused silently
};

// The verdict on a move before it is made, and the die it would use (1 or 2;
// 0 while the starting position is placed, when no die is used).
struct Juicio {
    Rechazo rechazo = Rechazo::Ninguno;
    int dado = 0;
    bool Acepta() const { return rechazo == Rechazo::Ninguno; }
};

// Every place where a dragged chip would be accepted: the points, and the two
// trays (0 brown's, 1 white's).
struct Destinos {
    std::array<bool, 24> puntos{};
    std::array<bool, 2> bandejas{};
    bool Ninguno() const;
    friend bool operator==(const Destinos&, const Destinos&) = default;
};

// What the Pass command finds: the die a move exists for (0 when none does, and
// the pass is allowed), and whether that move is an entry from the bar.
struct Obligacion {
    int16_t dado = 0;
    bool barra = false;
};

// Brown's turn when the computer plays it. The computer opponent fills this in;
// the rules only know that someone may take brown's turn over. The roll that
// gave brown the dice awaits the turn.
class ComputerTurn {
public:
    virtual ~ComputerTurn() = default;
    virtual Tarea Tirar_Computer() = 0;
};

class Board {
public:
    Board(Programa& programa, Host& host);
    ~Board();
    Board(const Board&) = delete;
    Board& operator=(const Board&) = delete;

    void SetComputer(ComputerTurn* computer) { computer_ = computer; }

    // ---- State -------------------------------------------------------------
    // The game as it stands; it changes only through the procedures below.
    const Estado& estado() const { return e_; }
    // Sets the board to a position as a whole: a game saved earlier with
    // estado(), or one that a test or a benchmark built from a copy. The moves
    // Undo kept and the rolls kept for them belong to the old position and are
    // forgotten.
    // The record starts again at that position, with no turn.
    void SetEstado(const Estado& e);
    // The game as a record: where it started, the rule, the players and every
    // turn so far. It always holds what the board shows: Final() is the
    // position of estado(), and Undo takes steps and turns back from it too.
    const Registro& registro() const { return *registro_; }
    // Sets up the game that `registro` (begun at the starting position, by the
    // board's rules) records, replaying every step through the rules, and plays
    // on: `nivel` as Programa::Nivel (0 two players), `tirados` the dice of every
    // roll so far (Tirados(); shorter than the turns is filled from the record).
    // The person's moves of the last turn stay for Undo; a finished last turn
    // rolls for the next side, and the computer goes on with its own turn. False,
    // and nothing changes, for a record whose turns the rules do not replay.
    bool Reproducir(const Registro& registro, uint8_t nivel, const std::vector<std::array<int16_t, 2>>& tirados);
    // The players' names a new game records ("White", "Brown", or the level's name).
    static const char* NombreDe(uint8_t nivel, int16_t color);

    Programa& programa() { return p_; }
    const Programa& programa() const { return p_; }
    const Imagen& Chip(Ficha_Ref f) const { return e_.Chip(f); }

    // ---- Start-up ----------------------------------------------------------
    void Cargar_Controles();      // the chips made at start-up come to the front
    void Dimensionar_Tableros();  // the board halves take their final size

    // ---- New game and the starting position -----------------------------------
    void Ordenar();
    void mnuNew_Click();  // "vs. &Player"
    void mnuVs_Click();   // "&vs. Computer"

    // ---- Moves ---------------------------------------------------------------
    // Takes up the top chip of location `Desde` (a point, or kOrigenBarraBlanca /
    // kOrigenBarraCafe for a bar): the next Mover or tray drop starts there. A
    // press does this for a person; the computer calls it itself.
    void Levantar(int16_t Desde);
    void Mover(int16_t Color, int16_t Ficha, int16_t Pos);
    void Checar(int16_t Color);
    void Comer(int16_t Color, int16_t Ficha, int16_t Pos);
    void Tirar_Dados();
    void Adios_DragDrop(int16_t Index, Ficha_Ref Source);
    void mnuPasar_Click(Actor quien = Actor::Persona);

    // ---- Taking moves back -----------------------------------------------------
    // Undo: takes back the most recent move a person made, one move per call, as
    // far back as the start of the turn that move was made in. When that turn has
    // already passed (its last die ended it, the other side has replied), the
    // other side's turn goes back with it: the person stands again before their
    // last move, with the dice they had then.
    void mnuDeshacer_Click();
    // Undo has something to take back now: a person is to move, nothing of the
    // rules is running (no roll, no computer's turn) and the game is not over.
    bool PuedeDeshacer() const;

    // ---- Input decisions -------------------------------------------------------
    // A press returns the chip whose drag starts, if one does.
    std::optional<Ficha_Ref> Blanca_MouseDown(int16_t Index, int16_t Button);
    std::optional<Ficha_Ref> Cafe_MouseDown(int16_t Index, int16_t Button);
    void Blanca_DragDrop(int16_t Index, Ficha_Ref Source);
    void Cafe_DragDrop(int16_t Index, Ficha_Ref Source);
    void Triangle_DragDrop(int16_t Index, Ficha_Ref Source);
    int16_t GetNumber(const Imagen& Ficha) const;
    void MsgError(int16_t n);
    void Beeper();

    // ---- Questions the drop handlers, the Pass command and the window share ----
    // Mover's checks for a chip of `Color` going from `origen` to point `Pos`.
    Juicio JuzgarMover(int16_t Color, int16_t origen, int16_t Pos) const;
    // A drop of `Source` (coming from `Origen`) on point `Index`: the point drop's
    // direction test, then Mover's checks. A drop on a chip comes to the same as
    // a drop on the point that chip stands on.
    Juicio JuzgarDrop(int16_t Index, Ficha_Ref Source) const;
    // Where the chip being dragged from `Origen` may go with the dice shown.
    Destinos DestinosDe(Ficha_Ref Source) const;
    // What the Pass command would find for the side to move.
    Obligacion Obligado() const;
    // The pips `color` still has to travel: chips on the bar count 25.
    int Pips(int16_t color) const;
    // The computer's last step, kept until the person presses a chip, passes or
    // starts a new game.
    const std::optional<PasoHecho>& UltimoPasoComputadora() const { return e_.UltimoPaso; }

    // ---- Shared with the computer opponent -------------------------------------
    // Which die a bear-off from `origen` onto tray `tray` would use (1 or 2), or 0
    // when it would be refused. The tray drop and the Pass command both ask this.
    // With Programa::Estandar the standard move rule judges every step as well:
    // JuzgarMover, DadoParaSacar, DestinosDe and Obligado all follow it.
    int DadoParaSacar(int16_t origen, int16_t tray) const;
    // Every chip of `color` still in play stands in its home quarter.
    bool TodasEnCasa(int16_t color) const;
    // The rules' pause: `co_await Delay(T)` lets the window events run once and
    // goes on from the event loop. A procedure whose game is gone (a new game or
    // the exit) is not resumed: it ends where it waits.
    struct Espera {
        Board& b;
        bool await_ready() const noexcept { return false; }
        bool await_suspend(std::coroutine_handle<> h);
        void await_resume() const noexcept {}
    };
    Espera Delay(int16_t T);
    // `co_await Pensar(trabajo)` runs `trabajo` away from the window's thread
    // (Host::Pensar) and goes on from the event loop once it is done; as with
    // Delay, a procedure whose game is gone by then is not resumed. The work
    // is a named variable of the waiting procedure, handed over when the wait
    // begins: the awaiter itself owns nothing.
    struct Pensando {
        Board& b;
        std::function<void()>& trabajo;
        bool await_ready() const noexcept { return false; }
        bool await_suspend(std::coroutine_handle<> h);
        void await_resume() const noexcept {}
    };
    Pensando Pensar(std::function<void()>& trabajo) { return Pensando{*this, trabajo}; }
    // Hands brown's turn over with the pass message, without judging the position:
    // the computer's last resort when a step could neither move nor pass.
    void PasarTurno();
    // The computer is playing the current brown turn.
    bool TurnoDeComputadora() const { return turnoComputadora_; }
    // A procedure of the rules (a new game, a roll, the computer's turn) is
    // under way: it waits for the event loop, or runs.
    bool EnCurso() const { return corriendo_ || !actual_.Terminada() || !siguiente_.Terminada(); }
    // Counts the games set up and the exits.
    uint32_t Generacion() const { return generacion_; }
    // The dice of every roll of this game, in order, the rolls of turns taken
    // back included: what was rolled stays rolled, and a turn played again after
    // Undo gets the dice it had.
    const std::vector<std::array<int16_t, 2>>& Tirados() const { return tirados_; }
    // The rolls of this game so far, taken-back ones not counted.
    uint32_t Tiradas() const { return tiradas_ - primeraTirada_; }
    // Where the procedures of this board and of its computer keep their frames.
    Reserva& Memoria() { return reserva_; }
    // Counts the turns: every roll, new game and exit starts another. A press
    // stamps its drag with it; the drag lives only while the count stands.
    uint32_t Vuelta() const { return vuelta_; }
    bool ArrastreVigente(const Ficha_Ref& drag) const { return drag.vuelta == vuelta_ && e_.Jugando; }
    // The window is closing: every procedure of the rules ends where it waits.
    void Abandonar();

private:
    enum class Comando : uint8_t { Ninguno, NuevoJugador, NuevoComputadora };
    class Deshacible;  // a person's drop: kept for Undo when it moved a chip
    struct QuienEmpieza {  // co_await: the starting-player dialog's answer
        Board& b;
        bool await_ready() const noexcept { return false; }
        bool await_suspend(std::coroutine_handle<> h);
        int16_t await_resume() const noexcept { return b.inicio_; }
    };

    // The moves of one turn that Undo can take back, each as the state just
    // before its press. A turn holds four moves at most (doubles).
    struct Historia {
        static constexpr int kCapacidad = 4;
        std::array<Estado, kCapacidad> antes;
        int n = 0;
        uint32_t turno = 0;  // the roll the moves were made after
        int16_t lado = 0;    // the side that made them
        // The record's length before each move: its turns, the last one's steps.
        std::array<std::array<size_t, 2>, kCapacidad> registro{};
    };

    void Solicitar(Comando c);
    Tarea NuevoJuego(Comando c);
    Tarea Tirada();
    // After Reproducir: the next roll (`tirar`), or the computer's turn, from the event loop.
    Tarea Proseguir(bool tirar);
    // Keeps a procedure that waits: the one under way, or the one it handed the
    // game to, which follows once it has ended.
    void Lanzar(Tarea t);
    // Suspends `h` until the host calls back what `pedir` gave it; false when the
    // host called back at once (the procedure goes on without waiting).
    template <class Pedir>
    bool Suspender(std::coroutine_handle<> h, Pedir&& pedir);
    void Reanudar(uint32_t boleto);
    // Resumes a procedure and settles what it left: the next procedure, or a
    // new game asked for while it ran.
    void Correr(std::coroutine_handle<> h);
    // Ends every procedure: at once where they wait, at the next pause for the
    // one running.
    void Cancelar();
    void SoltarEnFicha(int16_t Index, Arreglo sobre, Ficha_Ref Source);
    std::optional<Ficha_Ref> Presionar(int16_t color, int16_t Index, int16_t Button);
    bool Bloqueado(int16_t punto, int16_t color) const;
    int DadoParaSacarLibre(int16_t origen, int16_t tray) const;  // DadoParaSacar by the board's own rule
    Obligacion ObligadoEstandar() const;                          // Obligado under the standard rule
    void RechazarPase(std::string_view prefijo, int16_t dado);
    void Pasar(std::string_view texto, Actor quien);
    int16_t TirarDado();
    void UsarDado(int dado);
    void OtraVuelta();
    bool DeOtraVuelta(const Ficha_Ref& Source) const;
    void AnotarPaso(Ficha_Ref ficha, const Imagen& desde);
    void Actuar();
    void BringToFront(Imagen& imagen) { imagen.Z = ++e_.Frente; }
    void Guardar(const Estado& antes, uint32_t turno, std::array<size_t, 2> registro);
    std::array<size_t, 2> Largo() const;  // the record's length now (see Historia)
    void Anotar(int16_t desde, int16_t hasta, bool comio);  // an accepted step goes into the record
    void OlvidarTurnoAnterior(int16_t lado);

    Estado e_;
    std::unique_ptr<Registro> registro_;
    bool reproduciendo_ = false;  // Reproducir replays the record: no roll, no dialog
    Historia historia_;
    uint32_t tiradas_ = 0;              // rolls so far: each one begins a turn
    uint32_t primeraTirada_ = 0;        // tiradas_ when this game began
    std::vector<std::array<int16_t, 2>> tirados_;  // this game's rolls, see Tirados()
    int16_t origenAntesDelToque_ = 0;  // Origen before the chip now taken up was taken
    std::optional<PasoHecho> pasoAntesDelToque_;  // the computer's marked step, likewise
    Programa& p_;
    Host& host_;
    ComputerTurn* computer_ = nullptr;
    uint32_t generacion_ = 0;
    uint32_t vuelta_ = 1;  // never Ficha_Ref::kSinPrensa
    Comando pendiente_ = Comando::Ninguno;  // a new game asked for while a procedure ran
    bool cerrado_ = false;
    bool turnoComputadora_ = false;

    // ---- The procedures on the event loop ----
    Reserva reserva_;                    // before the procedures, which give their frames back to it
    Tarea actual_;                       // the one under way
    Tarea siguiente_;                    // the one it handed over to while it ran
    std::coroutine_handle<> esperando_;  // the procedure waiting for the host's call
    uint32_t boleto_ = 0;                // the one call that resumes it; older calls do nothing
    bool corriendo_ = false;             // a procedure runs (resumed from the event loop)
    bool enCola_ = false;                // the host called back while one ran: resume once it pauses
    bool detenido_ = false;              // the running procedures end at their next pause
    bool pidiendo_ = false;              // the host is being asked: a call now is a call at once
    bool yaListo_ = false;               // the host called back at once
    int16_t inicio_ = 0;                 // the starting-player dialog's answer
};

}  // namespace dorvane

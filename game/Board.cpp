// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/Board.h"

#include <cassert>
#include <cmath>
#include <cstdlib>
#include <string>
#include <utility>

#include "game/Registro.h"
#include "game/Turnos.h"

namespace dorvane {

namespace {

// Left edges of points 0..11; point 23 - k stands under point k.
constexpr std::array<float, 12> kLeftPuntos = {960, 1560, 2160, 2760, 3360, 3960,
                                               5100, 5700, 6300, 6900, 7500, 8100};

Imagen Rectangulo(float left, float top, float width, float height, bool visible = true) {
    Imagen i;
    i.Left = left;
    i.Top = top;
    i.Width = width;
    i.Height = height;
    i.Visible = visible;
    return i;
}

bool EnTablero(int t) { return t >= 0 && t <= 23; }

constexpr std::string_view kPaseBarraCafe = "The player with brown chips passed";
constexpr std::string_view kPaseBlanca = "The player with the white chips passed";
constexpr std::string_view kPaseCafe = "The player with the brown chips passed";
constexpr std::string_view kJuegaBarra = "You have to play the ";
constexpr std::string_view kJuegaPuntos = "You have to play the  ";

// Whether the standard move rule lets `color` play `paso` in the game `e`.
bool LaReglaPermite(const Estado& e, int16_t color, PasoTurno paso) {
    thread_local GeneradorTurnos gen;
    return gen.Permitido(Posicion::De(e), Dados::De(e), color, paso, Regla::Estandar);
}

PasoTurno Paso(int16_t desde, int16_t hasta) { return {static_cast<int8_t>(desde), static_cast<int8_t>(hasta)}; }

}  // namespace

// ---- Pila -------------------------------------------------------------------

void Pila::Push(int16_t ficha) {
    assert(n_ < kCapacidad);
    chips_[n_++] = static_cast<int8_t>(ficha);
}

void Pila::Pop() {
    assert(n_ > 0);
    --n_;
}

bool operator==(const Pila& a, const Pila& b) {
    // Only the chips held count: a slot left behind by Pop is no longer part of it.
    if (a.n_ != b.n_) return false;
    for (int i = 0; i < a.n_; ++i)
        if (a.chips_[i] != b.chips_[i]) return false;
    return true;
}

bool Pila::Contains(int16_t ficha) const {
    for (int i = 0; i < n_; ++i)
        if (chips_[i] == ficha) return true;
    return false;
}

// A person's drop. The state before the move (with Origen as it stood before the
// chip was taken up) is kept for Undo when the drop moved a chip: a refused drop
// leaves nothing to take back. The computer's own calls are not kept: Undo takes
// back what a person did.
class Board::Deshacible {
public:
    explicit Deshacible(Board& b)
        : b_(b), persona_(!b.turnoComputadora_), turno_(b.tiradas_), registro_(b.Largo()), antes_(b.e_) {
        antes_.Origen = b.origenAntesDelToque_;
        antes_.UltimoPaso = b.pasoAntesDelToque_;
    }
    ~Deshacible() {
        if (persona_ && !(b_.e_.LST == antes_.LST)) b_.Guardar(antes_, turno_, registro_);
    }
    Deshacible(const Deshacible&) = delete;
    Deshacible& operator=(const Deshacible&) = delete;

private:
    Board& b_;
    bool persona_;
    uint32_t turno_;
    std::array<size_t, 2> registro_;
    Estado antes_;
};

// ---- Construction and start-up ---------------------------------------------------

Board::Board(Programa& programa, Host& host) : registro_(std::make_unique<Registro>()), p_(programa), host_(host) {
    tirados_.reserve(512);  // more rolls than a game takes: a roll allocates nothing
    registro_->turnos.reserve(512);
    // Back to front: the board halves, the points, the dice, the trays, the chips.
    e_.Tablero[0] = Rectangulo(780, 180, 3945, 5835);
    e_.Tablero[1] = Rectangulo(4860, 180, 3945, 5835);
    for (int i = 0; i < 24; ++i) {
        const bool arriba = i < 12;
        e_.Triangle[i] = Rectangulo(kLeftPuntos[arriba ? i : 23 - i], arriba ? 240 : 3360, 450, 2550);
    }
    e_.Triangle[20].Width = e_.Triangle[22].Width = 480;
    e_.Triangle[20].Height = e_.Triangle[22].Height = 2535;
    static_cast<Imagen&>(e_.Dado[0]) = Rectangulo(4020, 2880, 795, 915, false);
    static_cast<Imagen&>(e_.Dado[1]) = Rectangulo(4860, 2880, 795, 915, false);
    e_.Adios[0] = Rectangulo(60, 180, 630, 2790, false);
    e_.Adios[1] = Rectangulo(60, 3240, 630, 2790, false);
    for (int i = 0; i < 15; ++i) {
        e_.Blanca[i] = Rectangulo(0, 0, 525, 525);
        e_.Cafe[i] = Rectangulo(0, 0, 450, 435);
    }
    for (auto& t : e_.Tablero) BringToFront(t);
    for (auto& t : e_.Triangle) BringToFront(t);
    for (auto& d : e_.Dado) BringToFront(d);
    for (auto& a : e_.Adios) BringToFront(a);
    for (int i = 0; i < 2; ++i) {
        BringToFront(e_.Cafe[i]);
        BringToFront(e_.Blanca[i]);
    }
}

Board::~Board() = default;

void Board::SetEstado(const Estado& e) {
    e_ = e;
    historia_.n = 0;
    tirados_.clear();
    primeraTirada_ = tiradas_;
    registro_->inicio = Posicion::De(e_);
    registro_->turnos.clear();
    registro_->ganador = 0;
}

const char* Board::NombreDe(uint8_t nivel, int16_t color) {
    if (color == kBlanca || nivel == 0) return color == kBlanca ? "White" : "Brown";
    return nivel == 1 ? "Beginner" : nivel == 3 ? "Expert" : "Advanced";
}

std::array<size_t, 2> Board::Largo() const {
    const auto& t = registro_->turnos;
    return {t.size(), t.empty() ? size_t{0} : t.back().pasos.size()};
}

void Board::Anotar(int16_t desde, int16_t hasta, bool comio) {
    // What Registro::AgregarPaso would find, taken from the board itself: the
    // record need not be replayed for every step.
    auto& turnos = registro_->turnos;
    if (turnos.empty() || turnos.back().pasado) return;
    turnos.back().pasos.push_back({Paso(desde, hasta), comio});
    if (e_.LST[kFueraBlanca].Count() == 15 || e_.LST[kFueraCafe].Count() == 15) registro_->ganador = turnos.back().color;
}

void Board::Cargar_Controles() {
    for (int i = 2; i < 15; ++i) {
        e_.Cafe[i].Visible = true;
        BringToFront(e_.Cafe[i]);
        e_.Blanca[i].Visible = true;
        BringToFront(e_.Blanca[i]);
    }
}

void Board::Dimensionar_Tableros() {
    e_.Tablero[0].Height = e_.Triangle[23].Top + e_.Triangle[23].Height - e_.Tablero[0].Top / 2;
    e_.Tablero[1].Height = e_.Tablero[0].Height;
    e_.Tablero[0].Width = e_.Triangle[5].Left;
    e_.Tablero[1].Width = e_.Tablero[0].Width;
}

// ---- New game and the starting position -------------------------------------------

void Board::Ordenar() {
    host_.SetBusy(true);
    e_.UltimoPaso.reset();
    e_.Puntos = {};
    e_.Blancas_En_Casa = false;
    e_.Cafes_En_Casa = false;
    e_.Bandeja_Cafe = 0;
    e_.Bandeja_Blanca = 0;
    for (int i = 0; i < 12; ++i) {
        e_.Puntos[i].Y = e_.Tablero[0].Top + 120;
        e_.LST[i].Clear();
        e_.Blanca[i].Enabled = true;
        e_.Cafe[i].Enabled = true;
    }
    for (int i = 12; i < 24; ++i) {
        e_.Puntos[i].Y = e_.Triangle[23].Top + e_.Triangle[23].Height - e_.Cafe[0].Height - 120;
        e_.LST[i].Clear();
    }
    for (int i = 24; i < 28; ++i) e_.LST[i].Clear();

    e_.Origen = kColocando;
    Mover(1, 0, 0);
    Mover(1, 1, 0);
    Mover(-1, 0, 23);
    Mover(-1, 1, 23);
    for (int16_t i = 2; i <= 6; ++i) {
        Mover(-1, i, 5);
        Mover(-1, static_cast<int16_t>(i + 5), 12);
        Mover(1, i, 18);
        Mover(1, static_cast<int16_t>(i + 5), 11);
    }
    for (int16_t i = 12; i <= 14; ++i) {
        e_.Blanca[i].Enabled = true;
        e_.Cafe[i].Enabled = true;
        Mover(-1, i, 7);
        Mover(1, i, 16);
    }
    e_.Origen = 0;

    e_.Adios[0].Visible = false;
    e_.Adios[1].Visible = false;
    e_.Dado[0].Visible = false;
    e_.Dado[1].Visible = false;
    host_.SetBusy(false);
}

void Board::mnuNew_Click() { Solicitar(Comando::NuevoJugador); }
void Board::mnuVs_Click() { Solicitar(Comando::NuevoComputadora); }

void Board::Solicitar(Comando c) {
    if (cerrado_) return;
    Cancelar();
    if (corriendo_) {
        // Asked for from a box that a running procedure opened: the game begins
        // once that procedure has come to its next pause.
        pendiente_ = c;
        return;
    }
    Lanzar(NuevoJuego(c));
}

Tarea Board::NuevoJuego(Comando c) {
    ++generacion_;
    OtraVuelta();
    turnoComputadora_ = false;
    historia_.n = 0;
    tirados_.clear();
    primeraTirada_ = tiradas_;
    if (c == Comando::NuevoJugador) {
        host_.SetHelpContext(2);
        p_.Nivel = 0;
    } else {
        p_.Nivel = host_.BeginnerChecked() ? 1 : host_.ExpertChecked() ? 3 : 2;
        host_.SetHelpContext(1);
    }
    Ordenar();
    registro_->inicio = Posicion::De(e_);
    registro_->regla = p_.Estandar ? Regla::Estandar : Regla::Libre;
    registro_->nombres = {NombreDe(p_.Nivel, kBlanca), NombreDe(p_.Nivel, kCafe)};
    registro_->izquierda = kBlanca;
    registro_->ganador = 0;
    registro_->turnos.clear();
    e_.Turno = co_await QuienEmpieza{*this};
    co_await Tirada();
}

void Board::Abandonar() {
    cerrado_ = true;
    pendiente_ = Comando::Ninguno;
    ++generacion_;
    Cancelar();
    OtraVuelta();
}

void Board::OtraVuelta() {
    if (++vuelta_ == Ficha_Ref::kSinPrensa) ++vuelta_;
}

// A drop whose press was made in a turn that is over (a new game, a pass or the
// dice came between) is no move of this turn: it does nothing.
bool Board::DeOtraVuelta(const Ficha_Ref& Source) const {
    return Source.vuelta != Ficha_Ref::kSinPrensa && !ArrastreVigente(Source);
}

// ---- The procedures on the event loop ---------------------------------------------

void Board::Lanzar(Tarea t) {
    if (t.Terminada()) return;
    if (corriendo_)
        siguiente_ = std::move(t);
    else
        actual_ = std::move(t);
}

template <class Pedir>
bool Board::Suspender(std::coroutine_handle<> h, Pedir&& pedir) {
    // A procedure whose game is gone waits for ever, until it is destroyed.
    if (cerrado_ || detenido_) return true;
    const uint32_t boleto = ++boleto_;
    esperando_ = h;
    yaListo_ = false;
    pidiendo_ = true;
    pedir([this, boleto] {
        if (boleto != boleto_) return;  // a call for a procedure that has ended
        if (pidiendo_)
            yaListo_ = true;
        else
            Reanudar(boleto);
    });
    pidiendo_ = false;
    if (!yaListo_) return true;
    esperando_ = {};
    return false;
}

bool Board::Espera::await_suspend(std::coroutine_handle<> h) {
    return b.Suspender(h, [this](std::function<void()> seguir) { b.host_.Ceder(std::move(seguir)); });
}

bool Board::Pensando::await_suspend(std::coroutine_handle<> h) {
    return b.Suspender(h, [this](std::function<void()> seguir) { b.host_.Pensar(std::move(trabajo), std::move(seguir)); });
}

bool Board::QuienEmpieza::await_suspend(std::coroutine_handle<> h) {
    return b.Suspender(h, [this](std::function<void()> seguir) {
        b.host_.ShowStartingPlayer([this, seguir = std::move(seguir)](int16_t turno) {
            b.inicio_ = turno;
            seguir();
        });
    });
}

void Board::Reanudar(uint32_t boleto) {
    if (boleto != boleto_ || !esperando_) return;
    // Called back from a box the running procedure opened: once it has paused.
    if (corriendo_) {
        enCola_ = true;
        return;
    }
    Correr(std::exchange(esperando_, {}));
}

void Board::Correr(std::coroutine_handle<> h) {
    for (;;) {
        corriendo_ = true;
        h.resume();
        corriendo_ = false;
        if (detenido_) {
            detenido_ = false;
            enCola_ = false;
            actual_ = {};
            siguiente_ = {};
            if (const Comando c = std::exchange(pendiente_, Comando::Ninguno); c != Comando::Ninguno) Solicitar(c);
            return;
        }
        // The procedure that ran has ended and handed the game to the next one.
        if (!siguiente_.Terminada()) actual_ = std::move(siguiente_);
        siguiente_ = {};
        if (!std::exchange(enCola_, false) || !esperando_) return;
        h = std::exchange(esperando_, {});
    }
}

void Board::Cancelar() {
    ++boleto_;
    esperando_ = {};
    enCola_ = false;
    if (corriendo_) {
        detenido_ = true;
        return;
    }
    actual_ = {};
    siguiente_ = {};
}

Board::Espera Board::Delay(int16_t /*T: a length the pause never used*/) { return Espera{*this}; }

// ---- Moving a chip --------------------------------------------------------------

bool Board::Bloqueado(int16_t punto, int16_t color) const {
    return e_.LST[punto].Count() > 1 && e_.Puntos[punto].Color == -color;
}

void Board::UsarDado(int dado) {
    if (dado == 1) {
        if (e_.Dobles != 0) {
            --e_.Dobles;
        } else {
            e_.Dado[0].Visible = false;
            e_.Valor_Dado1 = 0;
        }
    } else {
        e_.Dado[1].Visible = false;
        e_.Valor_Dado2 = 0;
    }
}

Juicio Board::JuzgarMover(int16_t Color, int16_t origen, int16_t Pos) const {
    if (origen == Pos) return {Rechazo::MismoPunto};
    if (Bloqueado(Pos, Color)) return {Rechazo::Ocupado};
    if (origen == kColocando) return {};
    const int16_t D = static_cast<int16_t>(std::abs(origen - Pos));
    Juicio j{Rechazo::SinDado};
    if (D == e_.Valor_Dado1 && e_.Dado[0].Visible)
        j = {Rechazo::Ninguno, 1};
    else if (D == e_.Valor_Dado2 && e_.Dado[1].Visible)
        j = {Rechazo::Ninguno, 2};
    if (j.Acepta() && p_.Estandar && !LaReglaPermite(e_, Color, Paso(origen, Pos))) return {Rechazo::Estandar};
    return j;
}

void Board::AnotarPaso(Ficha_Ref ficha, const Imagen& desde) {
    if (turnoComputadora_) e_.UltimoPaso = PasoHecho{ficha, desde};
}

void Board::Actuar() {
    // The person acts: the computer's last step needs no more marking. Undo puts
    // the mark back with the rest of the state before the press.
    pasoAntesDelToque_ = e_.UltimoPaso;
    e_.UltimoPaso.reset();
}

void Board::Mover(int16_t Color, int16_t Ficha, int16_t Pos) {
    assert(EnTablero(Pos));
    const float d = Pos < 12 ? 1.0f : -1.0f;

    const Juicio juicio = JuzgarMover(Color, e_.Origen, Pos);
    if (juicio.rechazo == Rechazo::Ocupado) MsgError(0);
    if (!juicio.Acepta()) return;

    const bool colocando = e_.Origen == kColocando;
    if (!colocando) {
        UsarDado(juicio.dado);
        if (p_.Sonido) host_.PlaySound("bounce.Wav");
    }

    if (Color == kBlanca && Pos >= 18 && !e_.Blancas_En_Casa)
        Checar(kBlanca);
    else if (Color == kCafe && Pos <= 5 && !e_.Cafes_En_Casa)
        Checar(kCafe);

    const bool comio = !colocando && e_.Puntos[Pos].Color != Color && e_.LST[Pos].Count() == 1;
    if (comio) Comer(Color, Ficha, Pos);

    const Ficha_Ref ref{Color == kBlanca ? Arreglo::Blanca : Arreglo::Cafe, Ficha};
    Imagen& chip = e_.Chip(ref);
    if (!colocando) AnotarPaso(ref, chip);
    if (EnTablero(e_.Origen)) e_.Puntos[e_.Origen].Y = chip.Top;
    chip.Left = e_.Triangle[Pos].Left;
    chip.Top = e_.Puntos[Pos].Y;
    BringToFront(chip);
    e_.Puntos[Pos].Color = Color;

    // The next chip of this point goes one chip further from the edge; a full
    // column starts again at the edge, over the first chip.
    e_.Puntos[Pos].Y += d * e_.Blanca[Ficha].Height;
    if (d > 0) {
        if (e_.Triangle[Pos].Top + e_.Triangle[Pos].Height < e_.Puntos[Pos].Y) e_.Puntos[Pos].Y = e_.Tablero[0].Top + 120;
    } else if (e_.Puntos[Pos].Y < e_.Triangle[Pos].Top) {
        e_.Puntos[Pos].Y = e_.Triangle[23].Top + e_.Triangle[23].Height - e_.Cafe[0].Height - 120;
    }

    if (EnTablero(e_.Origen)) {
        if (e_.LST[e_.Origen].Count() == 1) e_.Puntos[e_.Origen].Color = 0;
        e_.LST[e_.Origen].Pop();
    } else if (e_.Origen == kOrigenBarraCafe) {
        e_.LST[kBarraCafe].Pop();
    } else if (e_.Origen == kOrigenBarraBlanca) {
        e_.LST[kBarraBlanca].Pop();
    }
    if (!colocando) Anotar(e_.Origen, Pos, comio);
    e_.LST[Pos].Push(Ficha);

    if (!colocando && !e_.Dado[0].Visible && !e_.Dado[1].Visible) {
        e_.Jugando = false;
        Tirar_Dados();
    }
}

void Board::Checar(int16_t Color) {
    uint8_t cuenta = 0;
    if (Color == kCafe) {
        for (int i = 0; i <= 5; ++i)
            if (e_.Puntos[i].Color == kCafe) cuenta = static_cast<uint8_t>(cuenta + e_.LST[i].Count());
        if (e_.Origen > 5) ++cuenta;
        if (cuenta == 15) {
            e_.Cafes_En_Casa = true;
            e_.Adios[0].Visible = true;
        }
    } else {
        for (int i = 18; i <= 23; ++i)
            if (e_.Puntos[i].Color == kBlanca) cuenta = static_cast<uint8_t>(cuenta + e_.LST[i].Count());
        if (e_.Origen < 18) ++cuenta;
        if (cuenta == 15) {
            e_.Blancas_En_Casa = true;
            e_.Adios[1].Visible = true;
        }
    }
}

// ---- Hitting a blot ---------------------------------------------------------------

void Board::Comer(int16_t Color, int16_t /*Ficha*/, int16_t Pos) {
    if (p_.Sonido) host_.PlaySound("cannon.Wav");
    const int16_t V = e_.LST[Pos].Top();
    if (Color == kBlanca) {
        e_.Puntos[Pos].Y = e_.Cafe[V].Top;
        e_.Cafe[V].Left = e_.Tablero[0].Left - e_.Cafe[0].Width;
        e_.Cafe[V].Top = e_.Triangle[23].Top;
        BringToFront(e_.Cafe[V]);
        e_.LST[kBarraCafe].Push(V);
    } else {
        e_.Puntos[Pos].Y = e_.Blanca[V].Top;
        e_.Blanca[V].Left = e_.Tablero[0].Left - e_.Blanca[0].Width;
        e_.Blanca[V].Top = e_.Tablero[0].Height / 2 - 1.5f * e_.Cafe[0].Height;
        BringToFront(e_.Blanca[V]);
        e_.LST[kBarraBlanca].Push(V);
    }
    e_.LST[Pos].Pop();
}

// ---- Dice and turn change -----------------------------------------------------------

int16_t Board::TirarDado() {
    double r = host_.Random();
    if (!(r >= 0.0)) r = 0.0;  // also catches NaN
    const int cara = 1 + static_cast<int>(std::min(r, 1.0) * 6.0);
    return static_cast<int16_t>(std::min(cara, 6));
}

void Board::Tirar_Dados() {
    if (!reproduciendo_) Lanzar(Tirada());
}

Tarea Board::Tirada() {
    // Nobody moves while the dice roll: without this a pass would leave the old
    // dice playable by the side that now has the turn.
    e_.Jugando = false;
    turnoComputadora_ = false;
    OtraVuelta();
    ++tiradas_;
    e_.Turno = static_cast<int16_t>(-e_.Turno);
    // A roll of a turn played again after Undo shows the dice it showed then.
    const size_t n = tiradas_ - primeraTirada_;
    const bool nueva = n > tirados_.size();
    co_await Delay(1000);

    e_.Valor_Dado1 = nueva ? TirarDado() : tirados_[n - 1][0];
    e_.Dado[0].Cara = e_.Valor_Dado1;
    e_.Dado[0].Visible = true;
    BringToFront(e_.Dado[0]);
    co_await Delay(1000);

    e_.Valor_Dado2 = nueva ? TirarDado() : tirados_[n - 1][1];
    if (nueva) tirados_.push_back({e_.Valor_Dado1, e_.Valor_Dado2});
    registro_->AgregarTurno(e_.Turno, e_.Valor_Dado1, e_.Valor_Dado2);
    e_.Dobles = e_.Valor_Dado1 == e_.Valor_Dado2 ? 2 : 0;
    co_await Delay(1000);

    e_.Dado[1].Cara = e_.Valor_Dado2;
    e_.Dado[1].Visible = true;
    BringToFront(e_.Dado[1]);
    co_await Delay(1000);

    e_.Jugando = true;
    if (nueva) host_.DiceRolled(e_.Turno, e_.Valor_Dado1, e_.Valor_Dado2);  // a throw counts once
    if (p_.Sonido && host_.SoundItemEnabled()) host_.PlaySound("click1.Wav");
    if (e_.Turno == kCafe && p_.Nivel != 0 && computer_ != nullptr) {
        turnoComputadora_ = true;
        co_await computer_->Tirar_Computer();
    }
}

// ---- Bearing off and winning ----------------------------------------------------------

bool Board::TodasEnCasa(int16_t color) const {
    const int desde = color == kBlanca ? 18 : 0;
    int cuenta = e_.LST[color == kBlanca ? kFueraBlanca : kFueraCafe].Count();
    for (int i = desde; i < desde + 6; ++i)
        if (e_.Puntos[i].Color == color) cuenta += e_.LST[i].Count();
    return cuenta == 15;
}

int Board::DadoParaSacar(int16_t origen, int16_t tray) const {
    const int dado = DadoParaSacarLibre(origen, tray);
    if (dado == 0 || !p_.Estandar) return dado;
    return LaReglaPermite(e_, e_.Turno, Paso(origen, e_.Turno == kBlanca ? kFueraBlanca : kFueraCafe)) ? dado : 0;
}

int Board::DadoParaSacarLibre(int16_t origen, int16_t tray) const {
    const int16_t lado = e_.Turno;
    if (lado == kBlanca ? tray != 1 : lado == kCafe ? tray != 0 : true) return 0;
    if (!EnTablero(origen) || e_.LST[origen].Empty() || e_.Puntos[origen].Color != lado) return 0;
    // Only a side with every chip still in play at home bears off: a chip that
    // was hit has to come home again first.
    if (!TodasEnCasa(lado)) return 0;

    const int16_t T = lado == kBlanca ? 24 : -1;
    const int16_t D = static_cast<int16_t>(std::abs(origen - T));
    if (e_.Dado[0].Visible && D == e_.Valor_Dado1) return 1;
    if (e_.Dado[1].Visible && D == e_.Valor_Dado2) return 2;

    // A higher die bears off only the chip furthest from the tray.
    auto hayMasAtras = [&] {
        const int s = lado;
        for (int i = origen - s; lado == kBlanca ? i >= 18 : i <= 5; i -= s)
            if (!e_.LST[i].Empty() && e_.Puntos[i].Color == lado) return true;
        return false;
    };
    if (e_.Dado[0].Visible && e_.Valor_Dado1 >= e_.Valor_Dado2) return D > e_.Valor_Dado1 || hayMasAtras() ? 0 : 1;
    if (e_.Dado[1].Visible && e_.Valor_Dado2 > e_.Valor_Dado1) return D > e_.Valor_Dado2 || hayMasAtras() ? 0 : 2;
    return 0;
}

void Board::Adios_DragDrop(int16_t Index, Ficha_Ref Source) {
    if (DeOtraVuelta(Source)) return;
    Deshacible d(*this);
    const int dado = DadoParaSacar(e_.Origen, Index);
    if (dado == 0) {
        Beeper();
        return;
    }
    UsarDado(dado);
    if (p_.Sonido && host_.SoundItemEnabled()) host_.PlaySound("Pop2.Wav");

    const bool blanca = e_.Turno == kBlanca;
    Imagen& chip = blanca ? e_.Blanca[Source.Index] : e_.Cafe[Source.Index];
    AnotarPaso({blanca ? Arreglo::Blanca : Arreglo::Cafe, Source.Index}, chip);
    const Imagen& tray = e_.Adios[blanca ? 1 : 0];
    int16_t& offset = blanca ? e_.Bandeja_Blanca : e_.Bandeja_Cafe;
    e_.Puntos[e_.Origen].Y = chip.Top;
    chip.Left = tray.Left + (tray.Width - chip.Width) / 2;
    chip.Top = tray.Top + offset;
    offset = static_cast<int16_t>(std::nearbyint((tray.Height - chip.Height) / 15 + offset));
    BringToFront(chip);
    chip.Enabled = false;

    if (e_.LST[e_.Origen].Count() == 1) e_.Puntos[e_.Origen].Color = 0;
    e_.LST[e_.Origen].Pop();
    e_.LST[blanca ? kFueraBlanca : kFueraCafe].Push(Source.Index);
    Anotar(e_.Origen, blanca ? kFueraBlanca : kFueraCafe, false);

    if (reproduciendo_ && (e_.LST[kFueraBlanca].Count() == 15 || e_.LST[kFueraCafe].Count() == 15)) {
        // A finished game replayed: it was won when it was played.
        e_.Jugando = false;
        return;
    }
    if (e_.LST[kFueraBlanca].Count() == 15) {
        host_.PlaySound("applaus.Wav");
        host_.MessageBox("The player with White Chips Won", "\xC2\xA1 You Win !", Estilo::Exclamacion);
        e_.Jugando = false;
        host_.GameWon(kBlanca);
        return;
    }
    if (e_.LST[kFueraCafe].Count() == 15) {
        host_.PlaySound("applaus.Wav");
        host_.MessageBox("The player with Brown Chips won", "\xC2\xA1 You Win !", Estilo::Exclamacion);
        e_.Jugando = false;
        e_.Turno = 1;
        host_.GameWon(kCafe);
        return;
    }
    if (!e_.Dado[0].Visible && !e_.Dado[1].Visible) {
        e_.Jugando = false;
        Tirar_Dados();
    }
}

// ---- Passing the turn -------------------------------------------------------------------

void Board::RechazarPase(std::string_view prefijo, int16_t dado) {
    Beeper();
    host_.MessageBox(std::string(prefijo) + std::to_string(dado), "Dorvane :", Estilo::Informacion);
}

void Board::Pasar(std::string_view texto, Actor quien) {
    if (quien == Actor::Persona) OlvidarTurnoAnterior(e_.Turno);
    registro_->MarcarPase();
    host_.MessageBox(texto, "Dorvane", Estilo::Informacion);
    Tirar_Dados();
}

void Board::PasarTurno() {
    if (!e_.Jugando) return;
    Pasar(e_.Turno == kCafe ? kPaseCafe : kPaseBlanca, Actor::Computadora);
}

void Board::mnuPasar_Click(Actor quien) {
    if (!e_.Jugando) return;
    // Brown's turn belongs to the computer while it plays it.
    if (quien == Actor::Persona && turnoComputadora_ && e_.Turno == kCafe) {
        MsgError(1);
        return;
    }
    if (quien == Actor::Persona) e_.UltimoPaso.reset();
    const Obligacion o = Obligado();
    if (o.dado != 0) return RechazarPase(o.barra ? kJuegaBarra : kJuegaPuntos, o.dado);
    if (e_.Turno == kCafe) return Pasar(e_.LST[kBarraCafe].Empty() ? kPaseCafe : kPaseBarraCafe, quien);
    Pasar(kPaseBlanca, quien);
}

Obligacion Board::Obligado() const {
    if (p_.Estandar) return ObligadoEstandar();
    const int16_t H = e_.Valor_Dado1 >= e_.Valor_Dado2 ? e_.Valor_Dado1 : e_.Valor_Dado2;
    const int16_t L = e_.Valor_Dado1 >= e_.Valor_Dado2 ? e_.Valor_Dado2 : e_.Valor_Dado1;
    const int16_t c = e_.Turno;

    // A chip on the bar must enter first: only the entry points count.
    if (!e_.LST[kBarraCafe].Empty() && c == kCafe) {
        if (!Bloqueado(static_cast<int16_t>(24 - H), kCafe)) return {H, true};
        if (L == 0 || Bloqueado(static_cast<int16_t>(24 - L), kCafe)) return {};
        return {L, true};
    }
    if (!e_.LST[kBarraBlanca].Empty() && c == kBlanca) {
        if (!Bloqueado(static_cast<int16_t>(H - 1), kBlanca)) return {H, true};
        if (L == 0 || Bloqueado(static_cast<int16_t>(L - 1), kBlanca)) return {};
        return {L, true};
    }

    // Every point of the side, from point 0 up: a move by either die, or a
    // bear-off the tray would accept, refuses the pass.
    for (int16_t i = 0; i < 24; ++i) {
        if (e_.LST[i].Empty() || e_.Puntos[i].Color != c) continue;
        const int t1 = i + c * H;
        const int t2 = i + c * L;
        if (EnTablero(t1) && !Bloqueado(static_cast<int16_t>(t1), c)) return {H, false};
        if (L != 0 && EnTablero(t2) && !Bloqueado(static_cast<int16_t>(t2), c)) return {L, false};
        const int dado = DadoParaSacar(i, c == kBlanca ? 1 : 0);
        if (dado != 0) return {dado == 1 ? e_.Valor_Dado1 : e_.Valor_Dado2, false};
    }
    return {};
}

Obligacion Board::ObligadoEstandar() const {
    // The largest die that a step the rule allows would play.
    const Posicion pos = Posicion::De(e_);
    const Dados dados = Dados::De(e_);
    std::array<PasoTurno, 30> pasos;
    const int n = e_.Turno == 0 ? 0 : PasosPosibles(pos, dados, e_.Turno, pasos);
    Obligacion o;
    for (int k = 0; k < n; ++k) {
        const PasoTurno p = pasos[static_cast<size_t>(k)];
        if (!LaReglaPermite(e_, e_.Turno, p)) continue;
        const int16_t dado = DadoDelPaso(pos, dados, e_.Turno, p) == 1 ? dados.v1 : dados.v2;
        if (dado > o.dado) o = {dado, p.desde == kOrigenBarraBlanca || p.desde == kOrigenBarraCafe};
    }
    return o;
}

int Board::Pips(int16_t color) const {
    int pips = 25 * e_.LST[color == kBlanca ? kBarraBlanca : kBarraCafe].Count();
    for (int i = 0; i < 24; ++i)
        if (e_.Puntos[i].Color == color) pips += e_.LST[i].Count() * (color == kBlanca ? 24 - i : i + 1);
    return pips;
}

bool Destinos::Ninguno() const { return *this == Destinos{}; }

Destinos Board::DestinosDe(Ficha_Ref Source) const {
    Destinos d;
    for (int16_t i = 0; i < 24; ++i) d.puntos[i] = JuzgarDrop(i, Source).Acepta();
    for (int16_t t = 0; t < 2; ++t) d.bandejas[t] = DadoParaSacar(e_.Origen, t) != 0;
    return d;
}

// ---- Taking moves back ------------------------------------------------------------------

void Board::Levantar(int16_t Desde) {
    origenAntesDelToque_ = e_.Origen;
    e_.Origen = Desde;
}

void Board::Guardar(const Estado& antes, uint32_t turno, std::array<size_t, 2> registro) {
    // A move of a later turn than the kept ones begins the history again.
    if (historia_.turno != turno) {
        historia_.n = 0;
        historia_.turno = turno;
        historia_.lado = antes.Turno;
    }
    if (historia_.n == Historia::kCapacidad) {
        // Not reached in play (a turn has four dice at most); the oldest goes first.
        for (int i = 1; i < Historia::kCapacidad; ++i) {
            historia_.antes[i - 1] = historia_.antes[i];
            historia_.registro[i - 1] = historia_.registro[i];
        }
        --historia_.n;
    }
    historia_.registro[historia_.n] = registro;
    historia_.antes[historia_.n++] = antes;
}

void Board::OlvidarTurnoAnterior(int16_t lado) {
    // A side that passes has a newer turn than the one its kept moves belong to,
    // and nothing in it to take back. The other side's pass keeps them: it is a
    // reply Undo takes back along with them.
    if (historia_.turno != tiradas_ && historia_.lado == lado) historia_.n = 0;
}

bool Board::PuedeDeshacer() const {
    const bool personaMueve = p_.Nivel == 0 || e_.Turno == kBlanca;
    return historia_.n > 0 && e_.Jugando && personaMueve && !turnoComputadora_ && !EnCurso() && !cerrado_;
}

void Board::mnuDeshacer_Click() {
    if (!PuedeDeshacer()) return;
    e_ = historia_.antes[--historia_.n];
    // The record goes back with the board: the turns after that move, and the
    // steps of its turn from that move on.
    const auto [turnos, pasos] = historia_.registro[historia_.n];
    auto& t = registro_->turnos;
    if (t.size() > turnos) t.resize(turnos);
    if (!t.empty()) {
        if (t.back().pasos.size() > pasos) t.back().pasos.resize(pasos);
        t.back().pasado = false;
    }
    registro_->ganador = 0;
    OtraVuelta();  // a chip still held was taken up in the position taken back
    // The game stands again in the turn that move was made in.
    tiradas_ = historia_.turno;
    origenAntesDelToque_ = e_.Origen;
    pasoAntesDelToque_ = e_.UltimoPaso;
}

// ---- Replaying a record ------------------------------------------------------------------

bool Board::Reproducir(const Registro& r, uint8_t nivel, const std::vector<std::array<int16_t, 2>>& tirados) {
    if (cerrado_ || corriendo_ || r.turnos.empty() || !(r.inicio == Posicion::Inicial()) || nivel > 3) return false;
    // Every step must be one the rules take, the sides in turn, and the dice kept
    // must begin with the record's.
    Registro prueba;
    prueba.regla = r.regla;
    for (size_t i = 0; i < r.turnos.size(); ++i) {
        const TurnoJugado& t = r.turnos[i];
        if (i > 0 && t.color != -r.turnos[i - 1].color) return false;
        if (i < tirados.size() && (tirados[i][0] != t.dado1 || tirados[i][1] != t.dado2)) return false;
        if (!prueba.AgregarTurno(t.color, t.dado1, t.dado2)) return false;
        for (const PasoJugado& p : t.pasos)
            if (!prueba.AgregarPaso(p.paso)) return false;
        if (t.pasado) prueba.MarcarPase();
        if (i + 1 < r.turnos.size() && !prueba.TurnoValido(i) && !t.pasado) return false;
    }
    for (size_t i = r.turnos.size(); i < tirados.size(); ++i)
        for (const int16_t d : tirados[i])
            if (d < 1 || d > 6) return false;

    Cancelar();
    ++generacion_;
    OtraVuelta();
    turnoComputadora_ = false;
    historia_.n = 0;
    primeraTirada_ = tiradas_;
    p_.Nivel = nivel;
    p_.Estandar = r.regla == Regla::Estandar;
    host_.SetHelpContext(nivel == 0 ? 2 : 1);
    Ordenar();
    *registro_ = Registro{};
    registro_->turnos.reserve(512);
    registro_->regla = r.regla;
    registro_->nombres = r.nombres;
    registro_->izquierda = r.izquierda;

    // Through the rules themselves, as the computer plays: the chips end where
    // play puts them. No sound, no box, no roll while it runs.
    const bool sonido = std::exchange(p_.Sonido, false);
    reproduciendo_ = true;
    turnoComputadora_ = true;  // nothing of it is a person's drop
    // The last turn a person moved in keeps its moves for Undo, as play keeps
    // them: the other side's reply after it goes back with them.
    size_t deshacible = r.turnos.size();
    for (size_t i = 0; i < r.turnos.size(); ++i)
        if ((nivel == 0 || r.turnos[i].color == kBlanca) && !r.turnos[i].pasos.empty()) deshacible = i;
    for (size_t i = 0; i < r.turnos.size(); ++i) {
        const TurnoJugado& t = r.turnos[i];
        const bool persona = nivel == 0 || t.color == kBlanca;
        ++tiradas_;
        e_.Turno = t.color;
        e_.Valor_Dado1 = t.dado1;
        e_.Valor_Dado2 = t.dado2;
        e_.Dobles = t.dado1 == t.dado2 ? 2 : 0;
        for (int k = 0; k < 2; ++k) {
            e_.Dado[k].Cara = k == 0 ? t.dado1 : t.dado2;
            e_.Dado[k].Visible = true;
            BringToFront(e_.Dado[k]);
        }
        e_.Jugando = true;
        registro_->AgregarTurno(t.color, t.dado1, t.dado2, t.azar);
        for (const PasoJugado& p : t.pasos) {
            if (i == deshacible && persona) Guardar(e_, tiradas_, Largo());
            Levantar(p.paso.desde);
            const Arreglo arreglo = t.color == kBlanca ? Arreglo::Blanca : Arreglo::Cafe;
            const int16_t barra = t.color == kBlanca ? kBarraBlanca : kBarraCafe;
            const int16_t desde = EnTablero(p.paso.desde) ? p.paso.desde : barra;
            const Ficha_Ref ficha{arreglo, e_.LST[desde].Top()};
            if (p.paso.hasta == kFueraBlanca || p.paso.hasta == kFueraCafe)
                Adios_DragDrop(t.color == kBlanca ? 1 : 0, ficha);
            else
                Mover(t.color, ficha.Index, p.paso.hasta);
        }
        if (t.pasado) {
            registro_->MarcarPase();
            if (persona) OlvidarTurnoAnterior(t.color);  // as a person's pass does
        }
    }
    reproduciendo_ = false;
    turnoComputadora_ = false;
    p_.Sonido = sonido;
    e_.UltimoPaso.reset();
    origenAntesDelToque_ = e_.Origen;
    pasoAntesDelToque_.reset();
    tirados_.clear();
    for (const TurnoJugado& t : r.turnos) tirados_.push_back({t.dado1, t.dado2});
    for (size_t i = r.turnos.size(); i < tirados.size(); ++i) tirados_.push_back(tirados[i]);

    const TurnoJugado& ultimo = registro_->turnos.back();
    if (r.ganador != 0) registro_->ganador = r.ganador;  // a file's game may end in a resignation
    if (registro_->ganador != 0) {
        e_.Jugando = false;
        if (registro_->ganador == kCafe) e_.Turno = 1;
        return true;
    }
    const bool acabado = ultimo.pasado || (!e_.Dado[0].Visible && !e_.Dado[1].Visible);
    if (acabado) e_.Jugando = false;
    const bool computadora = !acabado && ultimo.color == kCafe && nivel != 0 && computer_ != nullptr;
    if (acabado || computadora) Lanzar(Proseguir(acabado));
    return true;
}

Tarea Board::Proseguir(bool tirar) {
    if (tirar) {
        co_await Tirada();
        co_return;
    }
    turnoComputadora_ = true;
    co_await Delay(1000);
    co_await computer_->Tirar_Computer();
}

// ---- Input decisions ----------------------------------------------------------------------

std::optional<Ficha_Ref> Board::Blanca_MouseDown(int16_t Index, int16_t Button) {
    return Presionar(kBlanca, Index, Button);
}

std::optional<Ficha_Ref> Board::Cafe_MouseDown(int16_t Index, int16_t Button) {
    return Presionar(kCafe, Index, Button);
}

std::optional<Ficha_Ref> Board::Presionar(int16_t color, int16_t Index, int16_t Button) {
    const Arreglo arreglo = color == kBlanca ? Arreglo::Blanca : Arreglo::Cafe;
    if (Button != 1 || !Chip({arreglo, Index}).Enabled) return std::nullopt;
    if (e_.Turno != color || !e_.Jugando || (color == kCafe && turnoComputadora_)) {
        MsgError(1);
        return std::nullopt;
    }
    const int16_t barra = color == kBlanca ? kBarraBlanca : kBarraCafe;
    if (e_.LST[barra].Empty()) {
        const int16_t n = GetNumber(Chip({arreglo, Index}));
        if (e_.LST[n].Empty() || e_.Puntos[n].Color != color) return std::nullopt;
        Levantar(n);
        Actuar();
        return Ficha_Ref{arreglo, e_.LST[n].Top(), vuelta_};
    }
    // Chips on the bar enter first, the one in front first.
    if (Index == e_.LST[barra].Top()) {
        Levantar(color == kBlanca ? kOrigenBarraBlanca : kOrigenBarraCafe);
        Actuar();
        return Ficha_Ref{arreglo, Index, vuelta_};
    }
    Beeper();
    return std::nullopt;
}

void Board::Blanca_DragDrop(int16_t Index, Ficha_Ref Source) { SoltarEnFicha(Index, Arreglo::Blanca, Source); }
void Board::Cafe_DragDrop(int16_t Index, Ficha_Ref Source) { SoltarEnFicha(Index, Arreglo::Cafe, Source); }

void Board::SoltarEnFicha(int16_t Index, Arreglo sobre, Ficha_Ref Source) {
    if (DeOtraVuelta(Source)) return;
    const Imagen& destino = Chip({sobre, Index});
    if (!destino.Enabled) return;
    // A chip waiting on a bar stands on no point.
    if (e_.LST[sobre == Arreglo::Blanca ? kBarraBlanca : kBarraCafe].Contains(Index)) return;
    const int16_t P = GetNumber(destino);
    if (Source.arreglo != sobre && Bloqueado(P, Source.arreglo == Arreglo::Blanca ? kBlanca : kCafe)) {
        MsgError(0);
        return;
    }
    // Otherwise it is a drop on the point that chip stands on.
    Triangle_DragDrop(P, Source);
}

void Board::Triangle_DragDrop(int16_t Index, Ficha_Ref Source) {
    if (DeOtraVuelta(Source)) return;
    Deshacible d(*this);
    if (!EnTablero(Index)) return;
    if (JuzgarDrop(Index, Source).rechazo == Rechazo::Atras) return MsgError(2);
    Mover(Source.arreglo == Arreglo::Blanca ? kBlanca : kCafe, Source.Index, Index);
}

Juicio Board::JuzgarDrop(int16_t Index, Ficha_Ref Source) const {
    const bool blanca = Source.arreglo == Arreglo::Blanca;
    if (blanca ? e_.Origen > Index : e_.Origen < Index) return {Rechazo::Atras};
    return JuzgarMover(blanca ? kBlanca : kCafe, e_.Origen, Index);
}

int16_t Board::GetNumber(const Imagen& Ficha) const {
    const int16_t s = Ficha.Left < e_.Tablero[1].Left ? 0 : 6;
    int16_t k = 0;
    for (int16_t j = s; j <= s + 5; ++j) {
        if (e_.Triangle[j].Left == Ficha.Left) {
            k = j;
            break;
        }
    }
    if (Ficha.Top > e_.Triangle[23].Top - e_.Cafe[0].Height) k = static_cast<int16_t>(23 - k);
    return k;
}

void Board::MsgError(int16_t n) {
    Beeper();
    switch (n) {
        case 0:
            host_.MessageBox("You can't do that move, it is already occupied by other player.",
                             "\xC2\xA1 Invalid Movement !", Estilo::Critico);
            break;
        case 1:
            if (e_.Jugando)
                host_.MessageBox("It is not your turn.", "\xC2\xA1 Invalid Movement !", Estilo::Exclamacion);
            else
                host_.MessageBox("You need to start a new game to move.", "Information :", Estilo::Informacion);
            break;
        case 2:
            host_.MessageBox("You can't move backwards.", "\xC2\xA1 Invalid Movement !", Estilo::Critico);
            break;
        default:
            break;
    }
}

void Board::Beeper() {
    if (p_.Sonido && host_.SoundItemEnabled())
        host_.PlaySound("strike.Wav");
    else
        host_.SystemBeep();
}

}  // namespace dorvane

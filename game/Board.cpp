#include "game/Board.h"

#include <cassert>
#include <cmath>
#include <cstdlib>
#include <string>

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

bool Pila::Contains(int16_t ficha) const {
    for (int i = 0; i < n_; ++i)
        if (chips_[i] == ficha) return true;
    return false;
}

// ---- Calls from outside the rules ----------------------------------------------

// Every call that comes from the window goes through one of these. While one is
// running, a new game asked for from a yield inside it is only noted: the game
// in progress is marked as gone (its yields come back false, so it unwinds) and
// the new game starts when the outermost call has returned.
class Board::Entrada {
public:
    explicit Entrada(Board& b) : b_(b) { ++b_.entradas_; }
    ~Entrada() {
        if (--b_.entradas_ == 0 && b_.pendiente_ != Comando::Ninguno) {
            const Comando c = b_.pendiente_;
            b_.pendiente_ = Comando::Ninguno;
            b_.Solicitar(c);
        }
    }
    Entrada(const Entrada&) = delete;
    Entrada& operator=(const Entrada&) = delete;

private:
    Board& b_;
};

// ---- Construction and start-up ---------------------------------------------------

Board::Board(Programa& programa, Host& host) : p_(programa), host_(host) {
    // Back to front: the board halves, the points, the dice, the trays, the chips.
    Tablero[0] = Rectangulo(780, 180, 3945, 5835);
    Tablero[1] = Rectangulo(4860, 180, 3945, 5835);
    for (int i = 0; i < 24; ++i) {
        const bool arriba = i < 12;
        Triangle[i] = Rectangulo(kLeftPuntos[arriba ? i : 23 - i], arriba ? 240 : 3360, 450, 2550);
    }
    Triangle[20].Width = Triangle[22].Width = 480;
    Triangle[20].Height = Triangle[22].Height = 2535;
    static_cast<Imagen&>(Dado[0]) = Rectangulo(4020, 2880, 795, 915, false);
    static_cast<Imagen&>(Dado[1]) = Rectangulo(4860, 2880, 795, 915, false);
    Adios[0] = Rectangulo(60, 180, 630, 2790, false);
    Adios[1] = Rectangulo(60, 3240, 630, 2790, false);
    for (int i = 0; i < 15; ++i) {
        Blanca[i] = Rectangulo(0, 0, 525, 525);
        Cafe[i] = Rectangulo(0, 0, 450, 435);
    }
    for (auto& t : Tablero) BringToFront(t);
    for (auto& t : Triangle) BringToFront(t);
    for (auto& d : Dado) BringToFront(d);
    for (auto& a : Adios) BringToFront(a);
    for (int i = 0; i < 2; ++i) {
        BringToFront(Cafe[i]);
        BringToFront(Blanca[i]);
    }
}

void Board::Cargar_Controles() {
    for (int i = 2; i < 15; ++i) {
        Cafe[i].Visible = true;
        BringToFront(Cafe[i]);
        Blanca[i].Visible = true;
        BringToFront(Blanca[i]);
    }
}

void Board::Dimensionar_Tableros() {
    Tablero[0].Height = Triangle[23].Top + Triangle[23].Height - Tablero[0].Top / 2;
    Tablero[1].Height = Tablero[0].Height;
    Tablero[0].Width = Triangle[5].Left;
    Tablero[1].Width = Tablero[0].Width;
}

// ---- New game and the starting position -------------------------------------------

void Board::Ordenar() {
    host_.SetBusy(true);
    Puntos = {};
    Blancas_En_Casa = false;
    Cafes_En_Casa = false;
    Bandeja_Cafe = 0;
    Bandeja_Blanca = 0;
    for (int i = 0; i < 12; ++i) {
        Puntos[i].Y = Tablero[0].Top + 120;
        LST[i].Clear();
        Blanca[i].Enabled = true;
        Cafe[i].Enabled = true;
    }
    for (int i = 12; i < 24; ++i) {
        Puntos[i].Y = Triangle[23].Top + Triangle[23].Height - Cafe[0].Height - 120;
        LST[i].Clear();
    }
    for (int i = 24; i < 28; ++i) LST[i].Clear();

    Origen = kColocando;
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
        Blanca[i].Enabled = true;
        Cafe[i].Enabled = true;
        Mover(-1, i, 7);
        Mover(1, i, 16);
    }
    Origen = 0;

    Adios[0].Visible = false;
    Adios[1].Visible = false;
    Dado[0].Visible = false;
    Dado[1].Visible = false;
    host_.SetBusy(false);
}

void Board::mnuNew_Click() { Solicitar(Comando::NuevoJugador); }
void Board::mnuVs_Click() { Solicitar(Comando::NuevoComputadora); }

void Board::Solicitar(Comando c) {
    if (cerrado_) return;
    if (entradas_ > 0) {
        pendiente_ = c;
        ++generacion_;
        OtraVuelta();
        return;
    }
    Entrada e(*this);
    NuevoJuego(c);
}

void Board::NuevoJuego(Comando c) {
    ++generacion_;
    OtraVuelta();
    turnoComputadora_ = false;
    if (c == Comando::NuevoJugador) {
        host_.SetHelpContext(2);
        p_.Nivel = 0;
    } else {
        p_.Nivel = host_.BeginnerChecked() ? 1 : 2;
        host_.SetHelpContext(1);
    }
    Ordenar();
    host_.ShowStartingPlayer();
    Tirar_Dados();
}

void Board::Abandonar() {
    cerrado_ = true;
    pendiente_ = Comando::Ninguno;
    ++generacion_;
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

bool Board::Delay(int16_t /*T: a length the pause never used*/) {
    if (cerrado_) return false;
    const uint32_t antes = generacion_;
    host_.DoEvents();
    return !cerrado_ && antes == generacion_;
}

// ---- Moving a chip --------------------------------------------------------------

bool Board::Bloqueado(int16_t punto, int16_t color) const {
    return LST[punto].Count() > 1 && Puntos[punto].Color == -color;
}

void Board::UsarDado(int dado) {
    if (dado == 1) {
        if (Dobles != 0) {
            --Dobles;
        } else {
            Dado[0].Visible = false;
            Valor_Dado1 = 0;
        }
    } else {
        Dado[1].Visible = false;
        Valor_Dado2 = 0;
    }
}

void Board::Mover(int16_t Color, int16_t Ficha, int16_t Pos) {
    assert(EnTablero(Pos));
    if (Origen == Pos) return;
    const float d = Pos < 12 ? 1.0f : -1.0f;

    if (Bloqueado(Pos, Color)) {
        MsgError(0);
        return;
    }

    const bool colocando = Origen == kColocando;
    if (!colocando) {
        const int16_t D = static_cast<int16_t>(std::abs(Origen - Pos));
        if (D == Valor_Dado1 && Dado[0].Visible)
            UsarDado(1);
        else if (D == Valor_Dado2 && Dado[1].Visible)
            UsarDado(2);
        else
            return;
        if (p_.Sonido) host_.PlaySound("bounce.Wav");
    }

    if (Color == kBlanca && Pos >= 18 && !Blancas_En_Casa)
        Checar(kBlanca);
    else if (Color == kCafe && Pos <= 5 && !Cafes_En_Casa)
        Checar(kCafe);

    if (!colocando && Puntos[Pos].Color != Color && LST[Pos].Count() == 1) Comer(Color, Ficha, Pos);

    Imagen& chip = Color == kBlanca ? Blanca[Ficha] : Cafe[Ficha];
    if (EnTablero(Origen)) Puntos[Origen].Y = chip.Top;
    chip.Left = Triangle[Pos].Left;
    chip.Top = Puntos[Pos].Y;
    BringToFront(chip);
    Puntos[Pos].Color = Color;

    // The next chip of this point goes one chip further from the edge; a full
    // column starts again at the edge, over the first chip.
    Puntos[Pos].Y += d * Blanca[Ficha].Height;
    if (d > 0) {
        if (Triangle[Pos].Top + Triangle[Pos].Height < Puntos[Pos].Y) Puntos[Pos].Y = Tablero[0].Top + 120;
    } else if (Puntos[Pos].Y < Triangle[Pos].Top) {
        Puntos[Pos].Y = Triangle[23].Top + Triangle[23].Height - Cafe[0].Height - 120;
    }

    if (EnTablero(Origen)) {
        if (LST[Origen].Count() == 1) Puntos[Origen].Color = 0;
        LST[Origen].Pop();
    } else if (Origen == kOrigenBarraCafe) {
        LST[kBarraCafe].Pop();
    } else if (Origen == kOrigenBarraBlanca) {
        LST[kBarraBlanca].Pop();
    }
    LST[Pos].Push(Ficha);

    if (!colocando && !Dado[0].Visible && !Dado[1].Visible) {
        Jugando = false;
        Tirar_Dados();
    }
}

void Board::Checar(int16_t Color) {
    uint8_t cuenta = 0;
    if (Color == kCafe) {
        for (int i = 0; i <= 5; ++i)
            if (Puntos[i].Color == kCafe) cuenta = static_cast<uint8_t>(cuenta + LST[i].Count());
        if (Origen > 5) ++cuenta;
        if (cuenta == 15) {
            Cafes_En_Casa = true;
            Adios[0].Visible = true;
        }
    } else {
        for (int i = 18; i <= 23; ++i)
            if (Puntos[i].Color == kBlanca) cuenta = static_cast<uint8_t>(cuenta + LST[i].Count());
        if (Origen < 18) ++cuenta;
        if (cuenta == 15) {
            Blancas_En_Casa = true;
            Adios[1].Visible = true;
        }
    }
}

// ---- Hitting a blot ---------------------------------------------------------------

void Board::Comer(int16_t Color, int16_t /*Ficha*/, int16_t Pos) {
    if (p_.Sonido) host_.PlaySound("cannon.Wav");
    const int16_t V = LST[Pos].Top();
    if (Color == kBlanca) {
        Puntos[Pos].Y = Cafe[V].Top;
        Cafe[V].Left = Tablero[0].Left - Cafe[0].Width;
        Cafe[V].Top = Triangle[23].Top;
        BringToFront(Cafe[V]);
        LST[kBarraCafe].Push(V);
    } else {
        Puntos[Pos].Y = Blanca[V].Top;
        Blanca[V].Left = Tablero[0].Left - Blanca[0].Width;
        Blanca[V].Top = Tablero[0].Height / 2 - 1.5f * Cafe[0].Height;
        BringToFront(Blanca[V]);
        LST[kBarraBlanca].Push(V);
    }
    LST[Pos].Pop();
}

// ---- Dice and turn change -----------------------------------------------------------

int16_t Board::TirarDado() {
    double r = host_.Random();
    if (!(r >= 0.0)) r = 0.0;  // also catches NaN
    const int cara = 1 + static_cast<int>(std::min(r, 1.0) * 6.0);
    return static_cast<int16_t>(std::min(cara, 6));
}

void Board::Tirar_Dados() {
    // Nobody moves while the dice roll: without this a pass would leave the old
    // dice playable by the side that now has the turn.
    Jugando = false;
    turnoComputadora_ = false;
    OtraVuelta();
    p_.Turno = static_cast<int16_t>(-p_.Turno);
    if (!Delay(1000)) return;

    Valor_Dado1 = TirarDado();
    Dado[0].Cara = Valor_Dado1;
    Dado[0].Visible = true;
    BringToFront(Dado[0]);
    if (!Delay(1000)) return;

    Valor_Dado2 = TirarDado();
    Dobles = Valor_Dado1 == Valor_Dado2 ? 2 : 0;
    if (!Delay(1000)) return;

    Dado[1].Cara = Valor_Dado2;
    Dado[1].Visible = true;
    BringToFront(Dado[1]);
    if (!Delay(1000)) return;

    Jugando = true;
    if (p_.Sonido && host_.SoundItemEnabled()) host_.PlaySound("click1.Wav");
    if (p_.Turno == kCafe && p_.Nivel != 0 && computer_ != nullptr) {
        turnoComputadora_ = true;
        computer_->Tirar_Computer();
    }
}

// ---- Bearing off and winning ----------------------------------------------------------

bool Board::TodasEnCasa(int16_t color) const {
    const int desde = color == kBlanca ? 18 : 0;
    int cuenta = LST[color == kBlanca ? kFueraBlanca : kFueraCafe].Count();
    for (int i = desde; i < desde + 6; ++i)
        if (Puntos[i].Color == color) cuenta += LST[i].Count();
    return cuenta == 15;
}

int Board::DadoParaSacar(int16_t origen, int16_t tray) const {
    const int16_t lado = p_.Turno;
    if (lado == kBlanca ? tray != 1 : lado == kCafe ? tray != 0 : true) return 0;
    if (!EnTablero(origen) || LST[origen].Empty() || Puntos[origen].Color != lado) return 0;
    // Only a side with every chip still in play at home bears off: a chip that
    // was hit has to come home again first.
    if (!TodasEnCasa(lado)) return 0;

    const int16_t T = lado == kBlanca ? 24 : -1;
    const int16_t D = static_cast<int16_t>(std::abs(origen - T));
    if (Dado[0].Visible && D == Valor_Dado1) return 1;
    if (Dado[1].Visible && D == Valor_Dado2) return 2;

    // A higher die bears off only the chip furthest from the tray.
    auto hayMasAtras = [&] {
        const int s = lado;
        for (int i = origen - s; lado == kBlanca ? i >= 18 : i <= 5; i -= s)
            if (!LST[i].Empty() && Puntos[i].Color == lado) return true;
        return false;
    };
    if (Dado[0].Visible && Valor_Dado1 >= Valor_Dado2) return D > Valor_Dado1 || hayMasAtras() ? 0 : 1;
    if (Dado[1].Visible && Valor_Dado2 > Valor_Dado1) return D > Valor_Dado2 || hayMasAtras() ? 0 : 2;
    return 0;
}

void Board::Adios_DragDrop(int16_t Index, Ficha_Ref Source) {
    Entrada e(*this);
    if (DeOtraVuelta(Source)) return;
    const int dado = DadoParaSacar(Origen, Index);
    if (dado == 0) {
        Beeper();
        return;
    }
    UsarDado(dado);
    if (p_.Sonido && host_.SoundItemEnabled()) host_.PlaySound("Pop2.Wav");

    const bool blanca = p_.Turno == kBlanca;
    Imagen& chip = blanca ? Blanca[Source.Index] : Cafe[Source.Index];
    const Imagen& tray = Adios[blanca ? 1 : 0];
    int16_t& offset = blanca ? Bandeja_Blanca : Bandeja_Cafe;
    Puntos[Origen].Y = chip.Top;
    chip.Left = tray.Left + (tray.Width - chip.Width) / 2;
    chip.Top = tray.Top + offset;
    offset = static_cast<int16_t>(std::nearbyint((tray.Height - chip.Height) / 15 + offset));
    BringToFront(chip);
    chip.Enabled = false;

    if (LST[Origen].Count() == 1) Puntos[Origen].Color = 0;
    LST[Origen].Pop();
    LST[blanca ? kFueraBlanca : kFueraCafe].Push(Source.Index);

    if (LST[kFueraBlanca].Count() == 15) {
        host_.PlaySound("applaus.Wav");
        host_.MessageBox("The player with White Chips Won", "\xC2\xA1 You Win !", Estilo::Exclamacion);
        Jugando = false;
        return;
    }
    if (LST[kFueraCafe].Count() == 15) {
        host_.PlaySound("applaus.Wav");
        host_.MessageBox("The player with Brown Chips won", "\xC2\xA1 You Win !", Estilo::Exclamacion);
        Jugando = false;
        p_.Turno = 1;
        return;
    }
    if (!Dado[0].Visible && !Dado[1].Visible) {
        Jugando = false;
        Tirar_Dados();
    }
}

// ---- Passing the turn -------------------------------------------------------------------

void Board::RechazarPase(std::string_view prefijo, int16_t dado) {
    Beeper();
    host_.MessageBox(std::string(prefijo) + std::to_string(dado), "Dorvane :", Estilo::Informacion);
}

void Board::Pasar(std::string_view texto) {
    host_.MessageBox(texto, "Dorvane", Estilo::Informacion);
    Tirar_Dados();
}

void Board::PasarTurno() {
    if (!Jugando) return;
    Pasar(p_.Turno == kCafe ? kPaseCafe : kPaseBlanca);
}

void Board::mnuPasar_Click(Actor quien) {
    Entrada e(*this);
    if (!Jugando) return;
    // Brown's turn belongs to the computer while it plays it.
    if (quien == Actor::Persona && turnoComputadora_ && p_.Turno == kCafe) {
        MsgError(1);
        return;
    }
    const int16_t H = Valor_Dado1 >= Valor_Dado2 ? Valor_Dado1 : Valor_Dado2;
    const int16_t L = Valor_Dado1 >= Valor_Dado2 ? Valor_Dado2 : Valor_Dado1;
    const int16_t c = p_.Turno;

    // A chip on the bar must enter first: only the entry points count.
    if (!LST[kBarraCafe].Empty() && c == kCafe) {
        if (!Bloqueado(static_cast<int16_t>(24 - H), kCafe)) return RechazarPase(kJuegaBarra, H);
        if (L == 0 || Bloqueado(static_cast<int16_t>(24 - L), kCafe)) return Pasar(kPaseBarraCafe);
        return RechazarPase(kJuegaBarra, L);
    }
    if (!LST[kBarraBlanca].Empty() && c == kBlanca) {
        if (!Bloqueado(static_cast<int16_t>(H - 1), kBlanca)) return RechazarPase(kJuegaBarra, H);
        if (L == 0 || Bloqueado(static_cast<int16_t>(L - 1), kBlanca)) return Pasar(kPaseBlanca);
        return RechazarPase(kJuegaBarra, L);
    }

    // Every point of the side, from point 0 up: a move by either die, or a
    // bear-off the tray would accept, refuses the pass.
    for (int16_t i = 0; i < 24; ++i) {
        if (LST[i].Empty() || Puntos[i].Color != c) continue;
        const int t1 = i + c * H;
        const int t2 = i + c * L;
        if (EnTablero(t1) && !Bloqueado(static_cast<int16_t>(t1), c)) return RechazarPase(kJuegaPuntos, H);
        if (L != 0 && EnTablero(t2) && !Bloqueado(static_cast<int16_t>(t2), c))
            return RechazarPase(kJuegaPuntos, L);
        const int dado = DadoParaSacar(i, c == kBlanca ? 1 : 0);
        if (dado != 0) return RechazarPase(kJuegaPuntos, dado == 1 ? Valor_Dado1 : Valor_Dado2);
    }
    Pasar(c == kCafe ? kPaseCafe : kPaseBlanca);
}

// ---- Input decisions ----------------------------------------------------------------------

std::optional<Ficha_Ref> Board::Blanca_MouseDown(int16_t Index, int16_t Button) {
    return Presionar(kBlanca, Index, Button);
}

std::optional<Ficha_Ref> Board::Cafe_MouseDown(int16_t Index, int16_t Button) {
    return Presionar(kCafe, Index, Button);
}

std::optional<Ficha_Ref> Board::Presionar(int16_t color, int16_t Index, int16_t Button) {
    Entrada e(*this);
    const Arreglo arreglo = color == kBlanca ? Arreglo::Blanca : Arreglo::Cafe;
    if (Button != 1 || !Chip({arreglo, Index}).Enabled) return std::nullopt;
    if (p_.Turno != color || !Jugando || (color == kCafe && turnoComputadora_)) {
        MsgError(1);
        return std::nullopt;
    }
    const int16_t barra = color == kBlanca ? kBarraBlanca : kBarraCafe;
    if (LST[barra].Empty()) {
        const int16_t n = GetNumber(Chip({arreglo, Index}));
        if (LST[n].Empty() || Puntos[n].Color != color) return std::nullopt;
        Origen = n;
        return Ficha_Ref{arreglo, LST[n].Top(), vuelta_};
    }
    // Chips on the bar enter first, the one in front first.
    if (Index == LST[barra].Top()) {
        Origen = color == kBlanca ? kOrigenBarraBlanca : kOrigenBarraCafe;
        return Ficha_Ref{arreglo, Index, vuelta_};
    }
    Beeper();
    return std::nullopt;
}

void Board::Blanca_DragDrop(int16_t Index, Ficha_Ref Source) { SoltarEnFicha(Index, Arreglo::Blanca, Source); }
void Board::Cafe_DragDrop(int16_t Index, Ficha_Ref Source) { SoltarEnFicha(Index, Arreglo::Cafe, Source); }

void Board::SoltarEnFicha(int16_t Index, Arreglo sobre, Ficha_Ref Source) {
    Entrada e(*this);
    if (DeOtraVuelta(Source)) return;
    const Imagen& destino = Chip({sobre, Index});
    if (!destino.Enabled) return;
    // A chip waiting on a bar stands on no point.
    if (LST[sobre == Arreglo::Blanca ? kBarraBlanca : kBarraCafe].Contains(Index)) return;
    const int16_t P = GetNumber(destino);
    if (Source.arreglo != sobre && LST[P].Count() > 1) {
        MsgError(0);
        return;
    }
    // Otherwise it is a drop on the point that chip stands on.
    Triangle_DragDrop(P, Source);
}

void Board::Triangle_DragDrop(int16_t Index, Ficha_Ref Source) {
    Entrada e(*this);
    if (DeOtraVuelta(Source)) return;
    if (!EnTablero(Index)) return;
    int16_t color;
    if (Source.arreglo == Arreglo::Blanca) {
        color = kBlanca;
        if (Origen > Index) return MsgError(2);
    } else {
        color = kCafe;
        if (Origen < Index) return MsgError(2);
    }
    Mover(color, Source.Index, Index);
}

int16_t Board::GetNumber(const Imagen& Ficha) const {
    const int16_t s = Ficha.Left < Tablero[1].Left ? 0 : 6;
    int16_t k = 0;
    for (int16_t j = s; j <= s + 5; ++j) {
        if (Triangle[j].Left == Ficha.Left) {
            k = j;
            break;
        }
    }
    if (Ficha.Top > Triangle[23].Top - Cafe[0].Height) k = static_cast<int16_t>(23 - k);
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
            if (Jugando)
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

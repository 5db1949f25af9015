// SPDX-License-Identifier: GPL-3.0-or-later
#include "bench/SelfPlay.h"

#include <cinttypes>

#include "computer/Computer.h"
#include "game/Board.h"
#include "game/Invariants.h"

namespace dorvane::selfplay {

namespace {

// What the trace and the checks compare from one action to the next: the part
// of the board's state a player sees change.
struct Resumen {
    // Every field here takes part in the defaulted comparison below, so a field added later at
    // once tightens the checks between actions as well.
    int16_t dado1 = 0, dado2 = 0;
    bool visto1 = false, visto2 = false;
    uint8_t dobles = 0;
    int16_t turno = 0;
    bool jugando = false;
    std::array<int8_t, 28> cuentas{};  // signed: positive for white

    friend bool operator==(const Resumen&, const Resumen&) = default;
};

// Copies values out of the live board, so a Resumen taken before an action stays as it was while
// the board moves on. Three brown chips on point 5 read as -3 there and two white ones as 2; an
// empty point gives 0 whatever its Color, and bars and trays take their sign from the side they
// belong to.
Resumen Leer(const Board& board) {
    const Estado& b = board.estado();
    Resumen e;
    e.dado1 = b.Valor_Dado1;
    e.dado2 = b.Valor_Dado2;
    e.visto1 = b.Dado[0].Visible;
    e.visto2 = b.Dado[1].Visible;
    e.dobles = b.Dobles;
    e.turno = b.Turno;
    e.jugando = b.Jugando;
    for (int loc = 0; loc < 28; ++loc) {
        const int n = b.LST[loc].Count();
        int signo;
        if (loc < 24)
            signo = b.Puntos[loc].Color;
        else
            signo = loc == kBarraBlanca || loc == kFueraBlanca ? 1 : -1;
        e.cuentas[loc] = static_cast<int8_t>(signo * n);
    }
    return e;
}

// The window as the harness sees it: boxes answered at once, yields that do
// nothing, dice from the game's own generator.
class HostDePrueba : public Host {
public:
    HostDePrueba(uint64_t semilla, bool guardarMensajes) : dados_(semilla), guardar_(guardarMensajes) {}

    void PlaySound(std::string_view) override {}
    void SystemBeep() override {}
    // The low three bits of the style hold the set of buttons. A yes/no box is answered yes and
    // any other Ok, so no question can hold up a game.
    int MessageBox(std::string_view text, std::string_view title, int style) override {
        if (guardar_) mensajes.push_back(std::string(title) + "|" + std::string(text));
        return (style & 7) == Estilo::SiNo ? Boton::Si : Boton::Ok;
    }
    // Runs the continuation before returning, with no event loop between. This is why brown's
    // steps nest inside the white action that set them off and are over when that action's call
    // returns.
    void Ceder(std::function<void()> seguir) override {
        ++yields;
        seguir();
    }
    void ShowStartingPlayer(std::function<void(int16_t)> elegido) override {
        // The dialog leaves the turn at the side that does not begin.
        blancasEmpiezan = dados_.Entero(2) == 0;
        elegido(blancasEmpiezan ? kCafe : kBlanca);
    }
    // Notes whose turn it is at the moment of the draw. Revisar later compares that side with the
    // one to move, which shows dice rolled before the turn had changed hands.
    double Random() override {
        tiradoPara = board != nullptr ? board->estado().Turno : 0;
        ++tiradas;
        return dados_.Uniforme();
    }
    void SetBusy(bool) override {}
    void SetHelpContext(int) override {}
    bool SoundItemEnabled() const override { return true; }
    // Level 2 is the case where both this and ExpertChecked answer false.
    bool BeginnerChecked() const override { return nivelPedido == 1; }
    bool ExpertChecked() const override { return nivelPedido == 3; }

    const Board* board = nullptr;  // whose turn a throw is for
    int nivelPedido = 2;
    bool blancasEmpiezan = true;
    int16_t tiradoPara = 0;  // the side to move when the dice were last drawn
    uint64_t tiradas = 0;
    uint64_t yields = 0;
    std::vector<std::string> mensajes;

private:
    Azar dados_;
    bool guardar_;
};

void EscribirTexto(std::FILE* f, const std::string& s) {
    std::fputc('"', f);
    for (const unsigned char c : s) {
        if (c == '"' || c == '\\')
            std::fprintf(f, "\\%c", c);
        else if (c < 0x20)
            std::fprintf(f, "\\u%04x", c);
        else
            std::fputc(c, f);
    }
    std::fputc('"', f);
}

// Leaves out the chip counts; Terminar writes those once, for the position after the action. The
// name is not escaped, so it has to be plain text.
void EscribirEstado(std::FILE* f, const char* nombre, const Resumen& e) {
    std::fprintf(f, "\"%s\":{\"dice\":[%d,%d],\"shown\":[%s,%s],\"dobles\":%d,\"turno\":%d,\"jugando\":%s}", nombre,
                 e.dado1, e.dado2, e.visto1 ? "true" : "false", e.visto2 ? "true" : "false", e.dobles, e.turno,
                 e.jugando ? "true" : "false");
}

// One game: the board, the computer and the random white player.
class Partida : public ComputerWatcher {
public:
    // Dice and white player draw from separate streams: game 3 takes the seed's base plus 6 for
    // the dice and plus 7 for white, game 4 plus 8 and plus 9. White's choices therefore never
    // shift the dice sequence, and a game depends on the seed and its number alone. Message texts
    // are kept only when a trace will print them.
    Partida(const Opciones& o, Totales& t, uint64_t g, uint64_t& informes)
        : o_(o), t_(t), g_(g), informes_(informes), host_(o.seed * 0x100000001B3ull + g * 2 + 0, o.trace != nullptr),
          board_(programa_, host_), computer_(board_), blanco_(o.seed * 0x100000001B3ull + g * 2 + 1) {
        board_.Cargar_Controles();
        board_.Ordenar();
        board_.Dimensionar_Tableros();
        board_.SetComputer(&computer_);
        computer_.SetWatcher(this);
        computer_.SetRed(o.red);
        host_.board = &board_;
        programa_.Sonido = true;
        programa_.Velocidad = 1;
        host_.nivelPedido = o.level;
        // Taken after the whole setup, since the first Empezar compares the board with it and
        // would report any later change as a violation.
        ultimo_ = Leer(board_);
    }

    void Jugar();

    // ---- The computer's steps ----------------------------------------------------
    void AntesDelPaso(int16_t LDado1, int16_t Ldado2) override {
        Terminar();  // the white action that gave brown the turn is complete now
        Empezar("computer");
        accion_.dado1 = LDado1;
        accion_.dado2 = Ldado2;
        // Doubles give four moves at most, so a fifth step in one turn is already too many.
        // Testing for equality reports it once per turn instead of at each further step.
        if (++pasosDelTurno_ == 5) Atascado("the computer's turn takes a fifth step");
        if (pasosDelTurno_ > 64) board_.Abandonar();  // a step that repeats for ever: stop the game
    }
    // Judges a step by the place the chip left, against the board read in AntesDelPaso. Brown
    // counts are negative, so a chip leaving adds one: -3 becomes -2. The destination is no simple
    // test, as a hit turns 1 into -1 there.
    void DespuesDelPaso(const Jugada& j) override {
        const Resumen ahora = Leer(board_);
        const Resumen& antes = accion_.antes;
        switch (j.tipo) {
            case Jugada::Tipo::Entrar:
                accion_.nombre = "enter";
                if (ahora.cuentas[kBarraCafe] != antes.cuentas[kBarraCafe] + 1) Falta("the computer's entry was refused");
                ++t_.moves;
                break;
            case Jugada::Tipo::Mover:
                accion_.nombre = "move";
                if (ahora.cuentas[j.desde] != antes.cuentas[j.desde] + 1) Falta("the computer's move was refused");
                ++t_.moves;
                break;
            case Jugada::Tipo::Sacar:
                accion_.nombre = "bear_off";
                // Here the count grows away from zero: a fourth chip borne off takes the tray from
                // -3 to -4.
                if (ahora.cuentas[kFueraCafe] != antes.cuentas[kFueraCafe] - 1)
                    Falta("the computer's bear-off was refused");
                ++t_.moves;
                break;
            case Jugada::Tipo::Pasar:
                accion_.nombre = "pass";
                if (ahora.cuentas != antes.cuentas) Falta("the computer's pass moved chips");
                break;
            case Jugada::Tipo::Forzar:
                accion_.nombre = "forced_pass";
                Atascado("a computer step could neither move nor pass");
                break;
            case Jugada::Tipo::Ninguna:
                accion_.nombre = "none";
                Falta("a computer step did nothing");
                break;
        }
        accion_.desde = j.desde;
        accion_.hasta = j.hasta;
        // The count of steps lasts only while brown is still to move in a running game; once the
        // turn passes or the game stops, the next turn starts again from zero.
        if (!(ahora.turno == kCafe && ahora.jugando)) pasosDelTurno_ = 0;
        Terminar();
    }

private:
    // The action now open, filled in piece by piece until Terminar checks and writes it. Numbers
    // left at -1 and texts left null do not appear in the trace.
    struct Accion {
        bool abierta = false;
        const char* actor = "";
        const char* nombre = "";
        Resumen antes;
        // Arguments; -1 when they do not apply.
        int chip = -1, boton = -1, tray = -1, punto = -1, sobreChip = -1;
        const char* arreglo = nullptr;
        const char* sobreArreglo = nullptr;
        int16_t dado1 = -1, dado2 = -1, desde = -1, hasta = -1;
        int nivel = -1;
        const char* empieza = nullptr;
    };

    // Call it only after the previous action is closed: it wipes accion_ and the kept messages,
    // which Terminar still needs for its line. Actions are numbered from 1 within each game.
    void Empezar(const char* actor) {
        accion_ = {};
        accion_.abierta = true;
        accion_.actor = actor;
        accion_.antes = Leer(board_);
        host_.mensajes.clear();
        ++numero_;
        ++t_.actions;
        if (!(accion_.antes == ultimo_)) Falta("the board changed between two actions");
    }
    void Terminar();
    void FinDeAccionBlanca();
    void Revisar(const Resumen& e);
    // Counts and describes the violation but lets the game go on, so one action can add several.
    void Falta(const char* que) {
        ++t_.violations;
        Contar(que, "violation");
    }
    void Atascado(const char* que) {
        ++t_.stuck;
        Contar(que, "stuck");
    }
    // Only the first 20 faults of the whole run are printed, since informes_ is shared by all
    // games. The totals are raised by the callers, so they stay complete past that limit and with
    // no report file.
    void Contar(const char* que, const char* tipo) {
        if (o_.report != nullptr && informes_ < 20)
            std::fprintf(o_.report, "%s: seed %" PRIu64 " game %" PRIu64 " action %" PRIu64 ": %s\n", tipo, o_.seed,
                         g_, numero_, que);
        ++informes_;
    }
    void AccionBlanca();
    void Soltar(Ficha_Ref drag);
    // White and brown chips share the numbers 0 to 14, so the number alone does not tell them
    // apart: chip 3 on a point coloured brown is not white's chip 3. On a point the colour
    // decides, on a bar or tray its owner. Gives -1 when the chip is in no list.
    int16_t DondeEsta(Ficha_Ref f) const {
        for (int16_t loc = 0; loc < 28; ++loc)
            if (board_.estado().LST[loc].Contains(f.Index) &&
                ((loc < 24 && board_.estado().Puntos[loc].Color == (f.arreglo == Arreglo::Blanca ? kBlanca : kCafe)) ||
                 (loc >= 24 && (loc == kBarraBlanca || loc == kFueraBlanca) == (f.arreglo == Arreglo::Blanca))))
                return loc;
        return -1;
    }

    const Opciones& o_;
    Totales& t_;
    uint64_t g_;
    uint64_t& informes_;  // faults described so far, over all games
    // The order of these four matters: members are built as declared, and board_ takes programa_
    // and host_ while computer_ takes board_.
    Programa programa_;
    HostDePrueba host_;
    Board board_;
    Computer computer_;
    Azar blanco_;
    Accion accion_;
    // The board as the last closed action left it; the next action has to begin from exactly this.
    Resumen ultimo_;
    uint64_t numero_ = 0;
    int pasosDelTurno_ = 0;
    // The white chip a drag took, and where it stood, to see whether it moved.
    Ficha_Ref arrastrada_{Arreglo::Blanca, -1};
    int16_t dondeEstaba_ = -1;
};

// Closes the open action: counts white's move, runs the checks, keeps the board for the next
// comparison and writes the trace line. With nothing open it returns at once, so AntesDelPaso and
// FinDeAccionBlanca may both call it for the same white action.
void Partida::Terminar() {
    if (!accion_.abierta) return;
    accion_.abierta = false;
    const Resumen ahora = Leer(board_);
    // A drag counts as a move if the chip now stands elsewhere. AntesDelPaso closes the white
    // action before brown's first step, so a chip that brown hits afterwards is not mistaken for
    // one white moved.
    if (arrastrada_.Index >= 0) {
        if (DondeEsta(arrastrada_) != dondeEstaba_) ++t_.moves;
        arrastrada_.Index = -1;
    }
    // Only a new game sets a level. Who begins is drawn during the click, so it can be filled in
    // only now.
    if (accion_.nivel >= 0) accion_.empieza = host_.blancasEmpiezan ? "white" : "brown";
    Revisar(ahora);
    ultimo_ = ahora;
    // The checks above run for every game; only the writing depends on a trace.
    if (o_.trace == nullptr) return;

    std::FILE* f = o_.trace;
    std::fprintf(f, "{\"game\":%" PRIu64 ",\"action\":%" PRIu64 ",\"actor\":\"%s\",\"act\":\"%s\",\"args\":{", g_,
                 numero_, accion_.actor, accion_.nombre);
    bool primero = true;
    auto arg = [&](const char* k, int v) {
        if (v < 0) return;
        std::fprintf(f, "%s\"%s\":%d", primero ? "" : ",", k, v);
        primero = false;
    };
    // Values go out unescaped, which holds because they are fixed words from this code.
    auto argTexto = [&](const char* k, const char* v) {
        if (v == nullptr) return;
        std::fprintf(f, "%s\"%s\":\"%s\"", primero ? "" : ",", k, v);
        primero = false;
    };
    argTexto("array", accion_.arreglo);
    arg("chip", accion_.chip);
    arg("button", accion_.boton);
    arg("point", accion_.punto);
    arg("tray", accion_.tray);
    argTexto("on_array", accion_.sobreArreglo);
    arg("on_chip", accion_.sobreChip);
    arg("level", accion_.nivel);
    argTexto("begins", accion_.empieza);
    if (accion_.dado1 >= 0) {
        std::fprintf(f, "%s\"dice\":[%d,%d]", primero ? "" : ",", accion_.dado1, accion_.dado2);
        primero = false;
    }
    if (accion_.desde >= 0) arg("from", accion_.desde);
    if (accion_.hasta >= 0) arg("to", accion_.hasta);
    std::fputs("},", f);
    EscribirEstado(f, "before", accion_.antes);
    std::fputc(',', f);
    EscribirEstado(f, "after", ahora);
    std::fputs(",\"messages\":[", f);
    for (size_t i = 0; i < host_.mensajes.size(); ++i) {
        if (i) std::fputc(',', f);
        EscribirTexto(f, host_.mensajes[i]);
    }
    std::fputs("],\"counts\":[", f);
    for (int loc = 0; loc < 28; ++loc) std::fprintf(f, loc ? ",%d" : "%d", ahora.cuentas[loc]);
    std::fputs("]}\n", f);
}

// After a white action and all it set off: brown's whole turn ran inside it, and
// nothing changed since the last step.
void Partida::FinDeAccionBlanca() {
    Terminar();
    const Resumen e = Leer(board_);
    // This matters when brown has moved: its last step closed itself, and anything changed since
    // then belongs to no action. If Terminar has just closed the white action, the two readings
    // agree.
    if (!(e == ultimo_)) Falta("the board changed after the last step");
    if (e.jugando && e.turno != kBlanca) Falta("brown's turn was not played");
}

// Runs after every action of either side. CheckInvariants gives an empty text when all is well;
// the rest ties dice, turn and winner together.
void Partida::Revisar(const Resumen& e) {
    const std::string roto = CheckInvariants(board_);
    if (!roto.empty()) Falta(roto.c_str());
    if (e.jugando) {
        if (e.turno != kBlanca && e.turno != kCafe) Falta("a game runs with nobody to move");
        if (!e.visto1 && !e.visto2) Falta("a side is to move with no die shown");
        // A die is shown exactly when its value is not zero: a hidden 0 and a shown 5 pass, a
        // hidden 5 does not.
        if (e.visto1 != (e.dado1 != 0) || e.visto2 != (e.dado2 != 0)) Falta("a die shown has no value, or a hidden one has");
        if ((e.visto1 && board_.estado().Dado[0].Cara != e.dado1) || (e.visto2 && board_.estado().Dado[1].Cara != e.dado2))
            Falta("a die shows another face than its value");
        if (host_.tiradoPara != e.turno) Falta("the dice shown were rolled for the other side");
    } else {
        const bool gano = board_.estado().LST[kFueraBlanca].Count() == 15 || board_.estado().LST[kFueraCafe].Count() == 15;
        if (!gano) Falta("the game stopped with no winner");
    }
}

void Partida::Jugar() {
    Empezar("white");
    // The name and level are set before the click because the click may run brown's first turn,
    // which closes this action and writes its line. The other white actions fill in their details
    // before calling the board for the same reason.
    accion_.nombre = "new_game";
    accion_.nivel = o_.level;
    board_.mnuVs_Click();
    FinDeAccionBlanca();

    uint64_t acciones = 0;
    while (board_.estado().Jugando) {
        // With a limit of 50000 the 50001st try ends the game. It then adds to stuck and to
        // neither side's wins, so the wins can sum to less than the games.
        if (++acciones > o_.maxWhiteActions) {
            Atascado("the game does not end");
            return;
        }
        AccionBlanca();
        FinDeAccionBlanca();
    }
    const bool cafe = board_.estado().LST[kFueraCafe].Count() == 15;
    const bool blanca = board_.estado().LST[kFueraBlanca].Count() == 15;
    if (cafe) ++t_.brown_wins;
    if (blanca) ++t_.white_wins;
}

// One try of the white player: mostly a press and a drop a die away, with every
// kind of mistake a person makes now and then.
void Partida::AccionBlanca() {
    Empezar("white");
    // Out of 100: 0 to 3 pass, 4 and 5 press a brown chip, 6 presses a white chip with button 2,
    // and the other 93 press a white chip with button 1. Each draw moves the stream on, so adding,
    // dropping or reordering one changes every later choice of the game.
    const int r = blanco_.Entero(100);
    if (r < 4) {
        accion_.nombre = "pass";  // often while a move exists: refused
        board_.mnuPasar_Click();
        return;
    }
    const bool cafe = r < 6;  // a press on a brown chip: not white's turn
    const int16_t chip = static_cast<int16_t>(blanco_.Entero(15));
    const int16_t boton = r == 6 ? 2 : 1;  // now and then the wrong button
    accion_.arreglo = cafe ? "Cafe" : "Blanca";
    accion_.chip = chip;
    accion_.boton = boton;
    const auto drag = cafe ? board_.Cafe_MouseDown(chip, boton) : board_.Blanca_MouseDown(chip, boton);
    // The board gave no chip to drag, so the press is the whole action.
    if (!drag) {
        accion_.nombre = "press";
        return;
    }
    accion_.nombre = "drag";
    // Only a white chip is followed; its place is read before the drop so that Terminar can
    // compare.
    if (drag->arreglo == Arreglo::Blanca) {
        arrastrada_ = *drag;
        dondeEstaba_ = DondeEsta(*drag);
    }
    Soltar(*drag);
}

void Partida::Soltar(Ficha_Ref drag) {
    // The bar counts as point -1, one step before white's first point, so entering with a 3 lands
    // on -1 + 3 = 2.
    const int o = board_.estado().Origen == kOrigenBarraBlanca ? -1 : board_.estado().Origen;
    int16_t dados[2];
    int n = 0;
    if (board_.estado().Dado[0].Visible) dados[n++] = board_.estado().Valor_Dado1;
    if (board_.estado().Dado[1].Visible) dados[n++] = board_.estado().Valor_Dado2;
    // Picks among the dice still shown; with none shown it makes up a distance from 1 to 6.
    const int d = n > 0 ? dados[blanco_.Entero(n)] : 1 + blanco_.Entero(6);

    auto punto = [&](int p) {
        // A target off the board becomes a random point: from 2, five the wrong way gives -3.
        // Callers also pass -1 on purpose to get this.
        if (p < 0 || p > 23) p = blanco_.Entero(24);
        accion_.punto = p;
        board_.Triangle_DragDrop(static_cast<int16_t>(p), drag);
    };
    auto bandeja = [&](int16_t k) {
        // Only a tray that is shown takes a drop.
        if (!board_.estado().Adios[k].Visible) return punto(-1);
        accion_.tray = k;
        board_.Adios_DragDrop(k, drag);
    };

    // Shares of the drops: 55 a die forward, 10 backward, 10 at a random distance of 1 to 6, 5 on
    // a random point, 5 on each tray and 10 on a chip.
    const int q = blanco_.Entero(100);
    if (q < 55) {
        // A die away, the way white moves; past the last point, the tray.
        const int t = o + d;
        // From 20 a 5 gives 25 and from 18 a 6 gives 24, both to the tray; from 18 a 5 gives 23,
        // still a point.
        if (t > 23)
            bandeja(1);
        else
            punto(t);
    } else if (q < 65) {
        punto(o - d);  // the wrong way
    } else if (q < 75) {
        punto(o + 1 + blanco_.Entero(6));  // a distance no die may show
    } else if (q < 80) {
        punto(blanco_.Entero(24));
    } else if (q < 85) {
        bandeja(1);
    } else if (q < 90) {
        bandeja(0);  // brown's tray
    } else {
        // On a chip: white or brown, wherever it stands.
        const bool sobreCafe = blanco_.Entero(2) == 0;
        const auto k = static_cast<int16_t>(blanco_.Entero(15));
        const Ficha_Ref sobre{sobreCafe ? Arreglo::Cafe : Arreglo::Blanca, k};
        if (!board_.Chip(sobre).Enabled) return punto(o + d);  // a borne-off chip takes no drop
        accion_.sobreArreglo = sobreCafe ? "Cafe" : "Blanca";
        accion_.sobreChip = k;
        sobreCafe ? board_.Cafe_DragDrop(k, drag) : board_.Blanca_DragDrop(k, drag);
    }
}

}  // namespace

// A new Partida for each game means no board or generator state carries over; only the totals and
// the number of faults do. A game given up as stuck is still counted in games.
void SelfPlay::JugarPartida(uint64_t g) {
    Partida p(o_, t_, g, informes_);
    p.Jugar();
    ++t_.games;
}

}  // namespace dorvane::selfplay

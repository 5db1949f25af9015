// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The main window: the wooden case on its maroon ground, the menus, and the
// window's side of the one channel the rules talk through.

#include <QMainWindow>
#include <QPointer>
#include <QThreadPool>
#include <QTimer>

#include <memory>
#include <optional>
#include <random>
#include <vector>

#include "computer/Computer.h"
#include "computer/Red.h"
#include "computer/Revision.h"
#include "dialogs/FrmAbout.h"
#include "game/Board.h"
#include "settings/Configuracion.h"
#include "settings/Estadisticas.h"
#include "ui/Altavoz.h"
#include "ui/Ayuda.h"

class QAction;
class QDockWidget;
class QLabel;
class QMenu;
class QTableWidget;

namespace dorvane {

class BoardView;

class FrmPrincipal : public QMainWindow, public Host {
    Q_OBJECT

public:
    // programDir: where the game's sounds, animation and help are found.
    FrmPrincipal(AcercaEstado& acerca, QString programDir, QWidget* parent = nullptr);
    ~FrmPrincipal() override;

    // Start-up: sets up the board, shows the window maximized, reads the settings.
    void Form_Load();
    // Work that can be done before Form_Load, while the splash is up: the
    // window is created (not shown), and the lettering of the menus and the
    // status line is laid out and drawn once into a scratch picture, so that
    // its font is looked up and its glyphs rendered then, not in the board's
    // first paint. Changes nothing shown.
    void Preparar();
    // A window asked to show maximised that no window manager maximised fills
    // the screen's free area itself (Form_Load asks this shortly after showing).
    void LlenarPantalla();
    // The case stays centred in the client area, whatever its size, and with
    // "Fit Board to Window" checked it is scaled to fill it.
    void Form_Resize();
    // F1 and the other keys the window sees first.
    void Form_KeyDown(int keyCode);
    // The menu commands.
    void mnuLev_Click(int index);  // 0 Beginner, 2 Advanced, 3 Expert
    void mnuHint_Click();
    void mnuSonido_Click();
    void mnuVel_Click();
    void mnuCont_Click();
    void mnuIndice_Click();
    void mnuAcerca_Click();
    void mnuEstadisticas_Click();
    void mnuSalir_Click();
    // "Show &Guides" in the View menu: the helps over the board and the status line.
    void mnuGuias_Click();
    // "&Type Move..." in the Game menu: the window where a move is typed (ui/JugadaEscrita.h).
    void mnuEscribir_Click();
    // "&Resume Last Game": the unfinished game saved on the way out, or after its
    // last turn, comes back as it stood.
    void mnuReanudar_Click();
    // "&Save Game As..." and "&Open Game...": a match file (.mat), chosen in a dialog.
    void mnuGuardarComo_Click();
    void mnuAbrir_Click();
    // What those two do once the file is chosen. False, after saying why, when it
    // cannot be done; a file that cannot be opened changes nothing.
    bool GuardarPartidaEn(const QString& ruta);
    bool AbrirPartida(const QString& ruta);
    // "&Review Game..." in the Game menu: the review window (ui/VentanaRevision.h)
    // with the game on the board; unavailable without the Expert's weights.
    void mnuRevisar_Click();
    // "&Move List" in the View menu: the panel beside the board.
    void mnuJugadas_Click();
    QTableWidget* Jugadas() const { return lista_; }
    // "&Standard Move Rule" in the Options menu: the rule of the next game.
    void mnuEstandar_Click();
    // "&Tutor" in the Options menu: each of the person's turns is reviewed once
    // it is over, and an error or a blunder is said with the best move.
    void mnuTutor_Click();
    // What the tutor said of the person's last turn (empty when it was not an
    // error or a blunder).
    const QString& TextoDelTutor() const { return tutorTexto_; }
    // Where the unfinished game is kept: $XDG_STATE_HOME/Dorvane/partida.mat
    // ($XDG_STATE_HOME unset or relative: ~/.local/state).
    static QString ArchivoPartida();
    // A close asked for from outside (the session ends, a termination signal):
    // the window closes without asking and writes nothing.
    void CerrarForzado();

    Board& board() { return board_; }
    Computer& computadora() { return computer_; }
    // The Expert's weights, as the Expert level and the hint read them.
    RedPerezosa& redExperto() { return redExperto_; }
    Programa& programa() { return programa_; }
    BoardView* view() const { return view_; }
    QWidget* Estuche() const;
    QAction* Accion(const char* nombre) const;  // a menu item by its name ("mnuPasar")
    // How long each yield of a roll or of the computer's pause lets events run.
    void SetYieldSlice(int milliseconds) { rebanada_ = milliseconds; }
    int HelpContext() const { return helpContext_; }
    // The busy pointer is up (while a new game is being set up).
    bool Ocupado() const { return ocupado_ > 0; }

    // ---- Host: what the rules need from the window ----------------------------------
    void PlaySound(std::string_view file) override;
    void SystemBeep() override;
    int MessageBox(std::string_view text, std::string_view title, int style) override;
    void Ceder(std::function<void()> seguir) override;
    void Pensar(std::function<void()> trabajo, std::function<void()> hecho) override;
    void ShowStartingPlayer(std::function<void(int16_t)> elegido) override;
    double Random() override;
    void SetBusy(bool busy) override;
    void SetHelpContext(int context) override { helpContext_ = context; }
    bool SoundItemEnabled() const override;
    bool BeginnerChecked() const override;
    bool ExpertChecked() const override;
    void DiceRolled(int16_t side, int16_t d1, int16_t d2) override;
    void GameWon(int16_t winner) override;
    Estadisticas& estadisticas() { return estadisticas_; }

protected:
    void closeEvent(QCloseEvent* e) override;
    void changeEvent(QEvent* e) override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    void CrearMenus();
    // Neither maximised, full screen nor minimised: at a size of its own.
    bool Restaurada() const;
    void Form_QueryUnload(QCloseEvent* e);
    void Aplicar_Ajustes();
    void Escribir_Ajustes();
    // The unfinished game goes into ArchivoPartida() (a finished one removes it).
    void GuardarPartida();
    // The move list shows the record as it stands.
    void ActualizarJugadas();
    // Plays on the game `registro` holds; a computer's brown when its name is a
    // level's. False, and nothing changes, when the rules do not replay it.
    bool JugarDesde(const Registro& registro, uint8_t nivel, const std::vector<std::array<int16_t, 2>>& tirados);
    Visor_Ayuda& Ayuda();
    // Shows the model's state; run after every call into the rules.
    void Dibujar();
    void AntesDeUnDialogo();
    void MostrarEstado();
    // Loads the Expert's weights at their first use; false, after saying why,
    // when the level is unavailable.
    bool ExpertoListo();
    // A person is to move, with dice shown: the hint can be asked for.
    bool PersonaAMover() const;
    // The end of a yield: the rules go on, unless a box or a dialog stands over
    // the board; then they go on once it has closed, as the person does.
    void Seguir(std::function<void()> seguir);
    void Retomar();
    // The tutor: reviews the person's turns the record has closed since it last looked.
    void Tutor();
    // "Hint: 13/8 13/10", the hint shown in words.
    QString TextoDePista() const;

    AcercaEstado& acerca_;
    QString programDir_;
    QString archivoAyuda_;
    Programa programa_;
    std::mt19937_64 azar_;
    Board board_;
    Computer computer_;
    std::unique_ptr<Altavoz> sonidos_;
    Configuracion configuracion_;
    Estadisticas estadisticas_;
    RedPerezosa redExperto_;
    // The computer's thoughts and the hint's, one at a time (Host::Pensar).
    // Declared after the network they read, so that closing waits for them
    // before it goes.
    QThreadPool pensamiento_;
    // The hint's Expert, shared with the thought that uses it (as the computer's).
    std::shared_ptr<Experto> pista_;
    bool pensandoPista_ = false;  // a hint is being thought: another Ctrl+H meanwhile starts none
    uint64_t pistaPara_ = 0;  // the board state the hint arrows were drawn for
    BoardView* view_ = nullptr;
    QWidget* fondo_ = nullptr;
    std::unique_ptr<Visor_Ayuda> ayuda_;
    QAction* mnuNew_ = nullptr;
    QAction* mnuVs_ = nullptr;
    QAction* mnuPasar_ = nullptr;
    QAction* mnuDeshacer_ = nullptr;
    QAction* mnuEstadisticas_ = nullptr;
    QAction* mnuLev_[3] = {};
    QAction* mnuLev3_ = nullptr;
    QAction* mnuHint_ = nullptr;
    QAction* mnuSonido_ = nullptr;
    QAction* mnuVel_ = nullptr;
    QAction* mnuCont_ = nullptr;
    QAction* mnuIndice_ = nullptr;
    QAction* mnuAcerca_ = nullptr;
    QAction* mnuSalir_ = nullptr;
    QAction* mnuAjustar_ = nullptr;
    QAction* mnuGuias_ = nullptr;
    QAction* mnuReanudar_ = nullptr;
    QAction* mnuGuardarComo_ = nullptr;
    QAction* mnuAbrir_ = nullptr;
    QAction* mnuRevisar_ = nullptr;
    QAction* mnuJugadas_ = nullptr;
    QAction* mnuEstandar_ = nullptr;
    QAction* mnuTutor_ = nullptr;
    QDockWidget* panel_ = nullptr;
    QTableWidget* lista_ = nullptr;
    std::vector<QString> textosLista_;  // what the move list's cells show, turn by turn
    // The game and its turn count when the unfinished game was last kept.
    std::pair<uint32_t, size_t> guardada_{0, 0};
    QLabel* estado_ = nullptr;
    QLabel* pips_ = nullptr;
    QMenu* mnuLevel_ = nullptr;
    int helpContext_ = 0;
    int rebanada_ = 2;
    int ocupado_ = 0;
    bool forzado_ = false;
    bool sesionTerminando_ = false;  // the session manager asked for the game's data
    // What the status line shown or hidden while the window was maximised owes
    // the restored height, paid when the window is restored.
    int alturaPendiente_ = 0;
    bool eligiendo_ = false;  // the starting-player dialog is up
    QPointer<QDialog> volado_;  // the starting-player dialog, while it is up
    std::vector<std::function<void()>> diferidos_;  // yields ended while a box was up
    // The review of a finished game for the statistics: the person's mean loss,
    // judged a slice at a time from the event loop (a long game takes some tens
    // of milliseconds) on a copy of the game's record, and kept once it is whole.
    void RevisarParaEstadisticas(uint8_t nivel);
    // Judges the finished game's next turns for a slice, or with `todo` all
    // that are left (before the statistics are shown or written on exit).
    void AvanzarRevisionFinal(bool todo);
    struct RevisionFinal {
        Registro registro;
        Posicion siguiente;  // where the next turn to judge begins
        std::vector<Revision> juicios;
        uint8_t nivel;
    };
    std::optional<RevisionFinal> revisionFinal_;
    QTimer revisionFinalPasos_;
    std::optional<Revisor> revisor_;  // the judge of the tutor and of a finished game, made at its first use
    size_t tutorVisto_ = 0;           // the record's turns the tutor has looked at
    QString tutorTexto_;
};

}  // namespace dorvane

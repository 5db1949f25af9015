<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="es">
<context>
    <name>AccesibleTablero</name>
    <message>
        <source>Point %1: empty</source>
        <translation>Punto %1: vacío</translation>
    </message>
    <message>
        <source>Point %1: %2 white</source>
        <translation>Punto %1: blancas, %2</translation>
    </message>
    <message>
        <source>Point %1: %2 brown</source>
        <translation>Punto %1: marrones, %2</translation>
    </message>
    <message>
        <source>Bar: %1 white</source>
        <translation>Barra: blancas, %1</translation>
    </message>
    <message>
        <source>Bar: %1 brown</source>
        <translation>Barra: marrones, %1</translation>
    </message>
    <message>
        <source>Borne off: %1 white</source>
        <translation>Fuera: blancas, %1</translation>
    </message>
    <message>
        <source>Borne off: %1 brown</source>
        <translation>Fuera: marrones, %1</translation>
    </message>
    <message>
        <source>Die: not rolled</source>
        <translation>Dado: sin tirar</translation>
    </message>
    <message>
        <source>Die: %1</source>
        <translation>Dado: %1</translation>
    </message>
    <message>
        <source>Die: %1, used</source>
        <translation>Dado: %1, usado</translation>
    </message>
    <message>
        <source>Board</source>
        <translation>Tablero</translation>
    </message>
</context>
<context>
    <name>Argumentos</name>
    <message>
        <source>Backgammon against a friend or the computer.</source>
        <translation>Backgammon contra un amigo o contra la máquina.</translation>
    </message>
    <message>
        <source>Show these options and end.</source>
        <translation>Muestra estas opciones y termina.</translation>
    </message>
    <message>
        <source>Show the version and end.</source>
        <translation>Muestra la versión y termina.</translation>
    </message>
    <message>
        <source>The game takes no file or other argument: %1</source>
        <translation>El juego no admite archivos ni otros argumentos: %1</translation>
    </message>
</context>
<context>
    <name>Ayuda</name>
    <message>
        <source>The help viewer %1 could not be loaded.</source>
        <translation>No se pudo cargar el visor de ayuda %1.</translation>
    </message>
</context>
<context>
    <name>Configuracion</name>
    <message>
        <source>The old settings file could not be read. It has been kept as:</source>
        <translation>No se pudo leer el archivo de ajustes anterior. Se ha guardado como:</translation>
    </message>
</context>
<context>
    <name>LineaDeEstado</name>
    <message>
        <source>Each player throws a die: the higher one starts.</source>
        <translation>Cada jugador tira un dado: empieza el que saque más.</translation>
    </message>
    <message>
        <source>To start a game, choose vs. Player (Ctrl+J) or vs. Computer (Ctrl+C) in the Game menu.</source>
        <translation>Para empezar una partida, elige Contra otro jugador (Ctrl+J) o Contra la máquina (Ctrl+C) en el menú Juego.</translation>
    </message>
    <message>
        <source>White has won. Choose vs. Player (Ctrl+J) or vs. Computer (Ctrl+C) to play again.</source>
        <translation>Han ganado las blancas. Elige Contra otro jugador (Ctrl+J) o Contra la máquina (Ctrl+C) para volver a jugar.</translation>
    </message>
    <message>
        <source>Brown has won. Choose vs. Player (Ctrl+J) or vs. Computer (Ctrl+C) to play again.</source>
        <translation>Han ganado las marrones. Elige Contra otro jugador (Ctrl+J) o Contra la máquina (Ctrl+C) para volver a jugar.</translation>
    </message>
    <message>
        <source>Brown (computer) is playing…</source>
        <translation>Juega la máquina (marrones)…</translation>
    </message>
    <message>
        <source>White</source>
        <translation>blancas</translation>
    </message>
    <message>
        <source>Brown</source>
        <translation>marrones</translation>
    </message>
    <message>
        <source>%1 is rolling…</source>
        <translation>Se tiran los dados de las %1…</translation>
    </message>
    <message>
        <source>%1, %2</source>
        <translation>%1, %2</translation>
    </message>
    <message>
        <source>%1 and %2</source>
        <translation>%1 y %2</translation>
    </message>
    <message>
        <source>%1 to play: %2</source>
        <translation>Juegan las %1: %2</translation>
    </message>
    <message>
        <source>No move is possible: choose Pass (F9).</source>
        <translation>No hay ningún movimiento posible: elige Pasar (F9).</translation>
    </message>
    <message>
        <source>Pips: White %1, Brown %2</source>
        <translation>Pips: blancas %1, marrones %2</translation>
    </message>
</context>
<context>
    <name>Narrador</name>
    <message>
        <source>White played %1</source>
        <translation>Las blancas jugaron %1</translation>
    </message>
    <message>
        <source>Brown played %1</source>
        <translation>Las marrones jugaron %1</translation>
    </message>
    <message>
        <source>A white chip was hit on point %1.</source>
        <translation>Han comido una ficha blanca en el punto %1.</translation>
    </message>
    <message>
        <source>A brown chip was hit on point %1.</source>
        <translation>Han comido una ficha marrón en el punto %1.</translation>
    </message>
</context>
<context>
    <name>QPlatformTheme</name>
    <message>
        <source>OK</source>
        <translation>Aceptar</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancelar</translation>
    </message>
    <message>
        <source>&amp;Yes</source>
        <translation>&amp;Sí</translation>
    </message>
    <message>
        <source>&amp;No</source>
        <translation>&amp;No</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Cerrar</translation>
    </message>
    <message>
        <source>Reset</source>
        <translation>Restablecer</translation>
    </message>
</context>
<context>
    <name>dorvane::Configuracion</name>
    <message>
        <source>The settings could not be saved.</source>
        <translation>No se pudieron guardar los ajustes.</translation>
    </message>
    <message>
        <source>The statistics could not be saved.</source>
        <translation>No se pudieron guardar las estadísticas.</translation>
    </message>
    <message>
        <source>The settings and the statistics could not be saved.</source>
        <translation>No se pudieron guardar ni los ajustes ni las estadísticas.</translation>
    </message>
</context>
<context>
    <name>dorvane::Form1</name>
    <message>
        <source>Game Speed...</source>
        <translation>Velocidad del juego...</translation>
    </message>
    <message>
        <source>Machine speed :</source>
        <translation>Velocidad de la máquina:</translation>
    </message>
    <message>
        <source>&amp;Ok</source>
        <translation>&amp;Aceptar</translation>
    </message>
    <message>
        <source>&amp;Cancel</source>
        <translation>&amp;Cancelar</translation>
    </message>
    <message>
        <source>1=Fast</source>
        <translation>1=Rápida</translation>
    </message>
    <message>
        <source>200=Slow</source>
        <translation>200=Lenta</translation>
    </message>
</context>
<context>
    <name>dorvane::FrmAbout</name>
    <message>
        <source>Dorvane 1.0 - backgammon for everyone
The Dorvane developers - dorvane@example.org</source>
        <translation>Dorvane 1.0 - backgammon para todos
Los desarrolladores de Dorvane - dorvane@example.org</translation>
    </message>
    <message>
        <source>Acerca de...</source>
        <translation>Acerca de...</translation>
    </message>
</context>
<context>
    <name>dorvane::FrmEstadisticas</name>
    <message>
        <source>Statistics</source>
        <translation>Estadísticas</translation>
    </message>
    <message>
        <source>Games</source>
        <translation>Partidas</translation>
    </message>
    <message>
        <source>Dice</source>
        <translation>Dados</translation>
    </message>
    <message>
        <source>This run</source>
        <translation>Esta sesión</translation>
    </message>
    <message>
        <source>All runs</source>
        <translation>Todas las sesiones</translation>
    </message>
    <message>
        <source>&amp;Reset</source>
        <translation>&amp;Reiniciar</translation>
    </message>
    <message>
        <source>too few throws to judge</source>
        <translation>muy pocas tiradas para juzgar</translation>
    </message>
    <message>
        <source>consistent with fair dice</source>
        <translation>compatible con dados sin trucar</translation>
    </message>
    <message>
        <source>not consistent with fair dice</source>
        <translation>no compatible con dados sin trucar</translation>
    </message>
    <message>
        <source>vs. Computer, Beginner: won %1, lost %2</source>
        <translation>Contra la máquina, Principiante: ganadas %1, perdidas %2</translation>
    </message>
    <message>
        <source>vs. Computer, Advanced: won %1, lost %2</source>
        <translation>Contra la máquina, Avanzado: ganadas %1, perdidas %2</translation>
    </message>
    <message>
        <source>Two players: white won %1, brown won %2</source>
        <translation>Dos jugadores: las blancas ganaron %1, las marrones ganaron %2</translation>
    </message>
    <message>
        <source>White: %1 rolls, %2 doubles; faces 1 to 6: %3.</source>
        <translation>Blancas: %1 tiradas, %2 dobles; caras del 1 al 6: %3.</translation>
    </message>
    <message>
        <source>Brown: %1 rolls, %2 doubles; faces 1 to 6: %3.</source>
        <translation>Marrones: %1 tiradas, %2 dobles; caras del 1 al 6: %3.</translation>
    </message>
    <message>
        <source>Chi-square %1 (1 % limit %2): %3.</source>
        <translation>Chi cuadrado %1 (límite al 1 %: %2): %3.</translation>
    </message>
    <message>
        <source>Reset Statistics</source>
        <translation>Reiniciar las estadísticas</translation>
    </message>
    <message>
        <source>Set every count back to zero, for this run and for all runs?</source>
        <translation>¿Poner a cero todos los contadores, los de esta sesión y los de todas las sesiones?</translation>
    </message>
    <message>
        <source>The statistics could not be saved.</source>
        <translation>No se pudieron guardar las estadísticas.</translation>
    </message>
    <message>
        <source>vs. Computer, Expert: won %1, lost %2</source>
        <translation>Contra la máquina, Experto: ganadas %1, perdidas %2</translation>
    </message>
    <message>
        <source>Loss per move</source>
        <translation>Pérdida por jugada</translation>
    </message>
    <message>
        <source>Each game you finish is reviewed by the Expert, when its weights are at hand, and its mean loss per move is shown here.</source>
        <translation>Cada partida que terminas la revisa el Experto, si están sus pesos, y aquí se muestra su pérdida media por jugada.</translation>
    </message>
    <message>
        <source>Reviewed games: %1. The latest lost %2 per move; the last %3, %4 on average.</source>
        <translation>Partidas revisadas: %1. La última perdió %2 por jugada; las últimas %3, %4 de media.</translation>
    </message>
</context>
<context>
    <name>dorvane::FrmPrincipal</name>
    <message>
        <source>&amp;Tutor</source>
        <translation>&amp;Tutor</translation>
    </message>
    <message>
        <source>the pass</source>
        <translation>el pase</translation>
    </message>
    <message>
        <source>Blunder: %1 loses %2 % — best %3</source>
        <translation>Pifia: %1 pierde un %2 % — mejor: %3</translation>
    </message>
    <message>
        <source>Error: %1 loses %2 % — best %3</source>
        <translation>Error: %1 pierde un %2 % — mejor: %3</translation>
    </message>
    <message>
        <source>&amp;Game</source>
        <translation>&amp;Juego</translation>
    </message>
    <message>
        <source>vs. &amp;Player</source>
        <translation>Contra otro &amp;jugador</translation>
    </message>
    <message>
        <source>&amp;vs. Computer</source>
        <translation>Contra la &amp;máquina</translation>
    </message>
    <message>
        <source>&amp;Options</source>
        <translation>&amp;Opciones</translation>
    </message>
    <message>
        <source>&amp;Pass</source>
        <translation>&amp;Pasar</translation>
    </message>
    <message>
        <source>Level</source>
        <translation>Nivel</translation>
    </message>
    <message>
        <source>&amp;Beginner</source>
        <translation>&amp;Principiante</translation>
    </message>
    <message>
        <source>&amp;Advanced</source>
        <translation>&amp;Avanzado</translation>
    </message>
    <message>
        <source>&amp;Sound</source>
        <translation>&amp;Sonido</translation>
    </message>
    <message>
        <source>Speed...</source>
        <translation>Velocidad...</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>A&amp;yuda</translation>
    </message>
    <message>
        <source>&amp;Contents        F1</source>
        <translation>&amp;Contenido        F1</translation>
    </message>
    <message>
        <source>&amp;Index</source>
        <translation>Í&amp;ndice</translation>
    </message>
    <message>
        <source>About...</source>
        <translation>Acerca de...</translation>
    </message>
    <message>
        <source>E&amp;xit</source>
        <translation>&amp;Salir</translation>
    </message>
    <message>
        <source>¿ Are you sure you want to quit ?</source>
        <translation>¿Seguro que quieres salir?</translation>
    </message>
    <message>
        <source>¿ Exit ?</source>
        <translation>¿Salir?</translation>
    </message>
    <message>
        <source>&amp;Undo Move</source>
        <translation>&amp;Deshacer movimiento</translation>
    </message>
    <message>
        <source>&amp;Statistics...</source>
        <translation>E&amp;stadísticas...</translation>
    </message>
    <message>
        <source>&amp;View</source>
        <translation>&amp;Ver</translation>
    </message>
    <message>
        <source>&amp;Fit Board to Window</source>
        <translation>&amp;Ajustar el tablero a la ventana</translation>
    </message>
    <message>
        <source>&amp;Hint</source>
        <translation>Pis&amp;ta</translation>
    </message>
    <message>
        <source>&amp;Expert</source>
        <translation>&amp;Experto</translation>
    </message>
    <message>
        <source>The Expert level is unavailable: its weights file cannot be used (%1).

%2</source>
        <translation>El nivel Experto no está disponible: no se puede usar su archivo de pesos (%1).

%2</translation>
    </message>
    <message>
        <source>No chip can move with these dice: the turn can only be passed.</source>
        <translation>Con estos dados no se puede mover ninguna ficha: solo se puede pasar el turno.</translation>
    </message>
    <message>
        <source>Show &amp;Guides</source>
        <translation>Mostrar las &amp;guías</translation>
    </message>
    <message>
        <source>Hint: %1</source>
        <translation>Pista: %1</translation>
    </message>
    <message>
        <source>&amp;Type Move...</source>
        <translation>&amp;Escribir jugada...</translation>
    </message>
    <message>
        <source>&amp;Resume Last Game</source>
        <translation>&amp;Reanudar la última partida</translation>
    </message>
    <message>
        <source>&amp;Open Game...</source>
        <translation>&amp;Abrir una partida...</translation>
    </message>
    <message>
        <source>&amp;Save Game As...</source>
        <translation>&amp;Guardar la partida como...</translation>
    </message>
    <message>
        <source>&amp;Standard Move Rule</source>
        <translation>Regla de movimiento &amp;estándar</translation>
    </message>
    <message>
        <source>&amp;Move List</source>
        <translation>&amp;Lista de jugadas</translation>
    </message>
    <message>
        <source>Move List</source>
        <translation>Lista de jugadas</translation>
    </message>
    <message>
        <source>White</source>
        <translation>Blancas</translation>
    </message>
    <message>
        <source>Brown</source>
        <translation>Marrones</translation>
    </message>
    <message>
        <source>A saved game can be resumed: Resume Last Game (Ctrl+R).</source>
        <translation>Hay una partida guardada que se puede reanudar: Reanudar la última partida (Ctrl+R).</translation>
    </message>
    <message>
        <source>The saved game cannot be resumed (%1). The file was kept as %2.</source>
        <translation>La partida guardada no se puede reanudar (%1). El archivo se ha conservado como %2.</translation>
    </message>
    <message>
        <source>There is no game to save yet.</source>
        <translation>Todavía no hay ninguna partida que guardar.</translation>
    </message>
    <message>
        <source>Save Game As</source>
        <translation>Guardar la partida como</translation>
    </message>
    <message>
        <source>Match files (*.mat)</source>
        <translation>Archivos de partidas (*.mat)</translation>
    </message>
    <message>
        <source>The game could not be saved in %1 (%2).</source>
        <translation>No se pudo guardar la partida en %1 (%2).</translation>
    </message>
    <message>
        <source>Open Game</source>
        <translation>Abrir una partida</translation>
    </message>
    <message>
        <source>Match files (*.mat);;All files (*)</source>
        <translation>Archivos de partidas (*.mat);;Todos los archivos (*)</translation>
    </message>
    <message>
        <source>line %1: %2</source>
        <translation>línea %1: %2</translation>
    </message>
    <message>
        <source>the game has no moves</source>
        <translation>la partida no tiene jugadas</translation>
    </message>
    <message>
        <source>its moves do not replay by the game&apos;s rules</source>
        <translation>sus jugadas no se pueden reproducir con las reglas del juego</translation>
    </message>
    <message>
        <source>The game in %1 cannot be opened: %2</source>
        <translation>La partida de %1 no se puede abrir: %2</translation>
    </message>
    <message>
        <source>(pass)</source>
        <translation>(pasa)</translation>
    </message>
    <message>
        <source>The standard move rule applies from the next game.</source>
        <translation>La regla de movimiento estándar se aplica a partir de la próxima partida.</translation>
    </message>
    <message>
        <source>The game&apos;s own move rule applies from the next game.</source>
        <translation>La regla de movimiento propia del juego se aplica a partir de la próxima partida.</translation>
    </message>
    <message>
        <source>the file is larger than 4 MiB</source>
        <translation>el archivo ocupa más de 4 MiB</translation>
    </message>
    <message>
        <source>it is not text</source>
        <translation>no es texto</translation>
    </message>
    <message>
        <source>no &quot;point match&quot; line comes before the games</source>
        <translation>no hay una línea «point match» antes de las partidas</translation>
    </message>
    <message>
        <source>the file holds no game</source>
        <translation>el archivo no contiene ninguna partida</translation>
    </message>
    <message>
        <source>the players&apos; names and scores were expected</source>
        <translation>se esperaban los nombres y las puntuaciones de los jugadores</translation>
    </message>
    <message>
        <source>the doubling cube was used, and only games without it can be opened</source>
        <translation>se usó el cubo de doblar, y solo se pueden abrir partidas sin él</translation>
    </message>
    <message>
        <source>it is not a line of a match file</source>
        <translation>no es una línea de un archivo de partidas</translation>
    </message>
    <message>
        <source>a move cannot be read</source>
        <translation>hay una jugada que no se puede leer</translation>
    </message>
    <message>
        <source>a move the rules do not allow</source>
        <translation>hay una jugada que las reglas no permiten</translation>
    </message>
    <message>
        <source>a turn is out of turn</source>
        <translation>hay un turno fuera de su orden</translation>
    </message>
    <message>
        <source>a move comes after the game was won</source>
        <translation>hay una jugada después de ganada la partida</translation>
    </message>
    <message>
        <source>the game does not begin at the starting position</source>
        <translation>la partida no empieza en la posición inicial</translation>
    </message>
    <message>
        <source>no move was given</source>
        <translation>no se indicó ninguna jugada</translation>
    </message>
    <message>
        <source>not a move in the notation</source>
        <translation>no es una jugada en la notación</translation>
    </message>
    <message>
        <source>no such point</source>
        <translation>ese punto no existe</translation>
    </message>
    <message>
        <source>no chip of the side stands there</source>
        <translation>allí no hay ninguna ficha de ese bando</translation>
    </message>
    <message>
        <source>a chip on the bar has to enter first</source>
        <translation>primero tiene que entrar una ficha de la barra</translation>
    </message>
    <message>
        <source>against the direction of play</source>
        <translation>en contra del sentido del juego</translation>
    </message>
    <message>
        <source>the point is held by the other side</source>
        <translation>el punto lo ocupa el otro bando</translation>
    </message>
    <message>
        <source>not every chip is home</source>
        <translation>no todas las fichas están en casa</translation>
    </message>
    <message>
        <source>no die fits</source>
        <translation>ningún dado corresponde</translation>
    </message>
    <message>
        <source>the standard rule forbids it</source>
        <translation>la regla estándar no lo permite</translation>
    </message>
    <message>
        <source>%1 (&quot;%2&quot;: %3)</source>
        <translation>%1 («%2»: %3)</translation>
    </message>
    <message>
        <source>the file is damaged or was not written by Dorvane</source>
        <translation>el archivo está dañado o no lo escribió Dorvane</translation>
    </message>
    <message>
        <source>&amp;Review Game...</source>
        <translation>Re&amp;visar una partida...</translation>
    </message>
    <message>
        <source>A game cannot be reviewed without the Expert&apos;s weights, which cannot be used (%1).

%2</source>
        <translation>No se puede revisar una partida sin los pesos del Experto, que no se pueden usar (%1).

%2</translation>
    </message>
</context>
<context>
    <name>dorvane::FrmVolado</name>
    <message>
        <source>&amp;White Chips</source>
        <translation>Fichas &amp;blancas</translation>
    </message>
    <message>
        <source>&amp;Brown Chips</source>
        <translation>Fichas &amp;marrones</translation>
    </message>
    <message>
        <source>&amp;Close</source>
        <translation>&amp;Cerrar</translation>
    </message>
    <message>
        <source>Player to Start</source>
        <translation>¿Quién empieza?</translation>
    </message>
    <message>
        <source>Player 1</source>
        <translation>Jugador 1</translation>
    </message>
    <message>
        <source>Player 2</source>
        <translation>Jugador 2</translation>
    </message>
    <message>
        <source>The player with Brown Chips starts</source>
        <translation>Empieza el jugador de las fichas marrones</translation>
    </message>
    <message>
        <source>The player with White Chips starts</source>
        <translation>Empieza el jugador de las fichas blancas</translation>
    </message>
    <message>
        <source>Die: not rolled</source>
        <translation>Dado: sin tirar</translation>
    </message>
    <message>
        <source>Die: %1</source>
        <translation>Dado: %1</translation>
    </message>
</context>
<context>
    <name>dorvane::GraficaCaras</name>
    <message>
        <source>White</source>
        <translation>Blancas</translation>
    </message>
    <message>
        <source>Brown</source>
        <translation>Marrones</translation>
    </message>
    <message>
        <source>a fair die</source>
        <translation>un dado sin trucar</translation>
    </message>
</context>
<context>
    <name>dorvane::GraficaPerdidas</name>
    <message>
        <source>Mean loss per move, game by game</source>
        <translation>Pérdida media por jugada, partida a partida</translation>
    </message>
    <message>
        <source>No reviewed games yet.</source>
        <translation>Aún no hay partidas revisadas.</translation>
    </message>
</context>
<context>
    <name>dorvane::HelpWindow</name>
    <message>
        <source>Dorvane Help</source>
        <translation>Ayuda de Dorvane</translation>
    </message>
    <message>
        <source>The help file %1 could not be opened.</source>
        <translation>No se pudo abrir el archivo de ayuda %1.</translation>
    </message>
    <message>
        <source>Back</source>
        <translation>Atrás</translation>
    </message>
    <message>
        <source>Forward</source>
        <translation>Adelante</translation>
    </message>
    <message>
        <source>Home</source>
        <translation>Inicio</translation>
    </message>
    <message>
        <source>Contents</source>
        <translation>Contenido</translation>
    </message>
    <message>
        <source>&amp;Look for:</source>
        <translation>&amp;Buscar:</translation>
    </message>
    <message>
        <source>Index</source>
        <translation>Índice</translation>
    </message>
</context>
<context>
    <name>dorvane::JugadaEscrita</name>
    <message>
        <source>Type Move</source>
        <translation>Escribir jugada</translation>
    </message>
    <message>
        <source>Your move, counted from your side (for example 24/18 13/11, bar/22, 6/off, 8/5(2)):</source>
        <translation>Tu jugada, contada desde tu lado (por ejemplo 24/18 13/11, bar/22, 6/off, 8/5(2)):</translation>
    </message>
    <message>
        <source>&amp;Play</source>
        <translation>&amp;Jugar</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Cerrar</translation>
    </message>
    <message>
        <source>Move</source>
        <translation>Jugada</translation>
    </message>
    <message>
        <source>Type a move first, for example 24/18 13/11.</source>
        <translation>Escribe antes una jugada, por ejemplo 24/18 13/11.</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is not a move: write where the chip leaves and where it lands, as 13/11, bar/22 or 6/off.</source>
        <translation>«%1» no es una jugada: escribe de dónde sale la ficha y dónde llega, como 13/11, bar/22 o 6/off.</translation>
    </message>
    <message>
        <source>&quot;%1&quot;: the points are 1 to 24, &quot;bar&quot; is where a chip leaves from and &quot;off&quot; where it goes.</source>
        <translation>«%1»: los puntos van del 1 al 24; «bar» es de donde sale una ficha y «off» adonde va.</translation>
    </message>
    <message>
        <source>&quot;%1&quot;: none of your chips stands there.</source>
        <translation>«%1»: ahí no hay ninguna ficha tuya.</translation>
    </message>
    <message>
        <source>&quot;%1&quot;: your chip on the bar has to enter first.</source>
        <translation>«%1»: primero tiene que entrar tu ficha de la barra.</translation>
    </message>
    <message>
        <source>&quot;%1&quot;: chips cannot move backwards.</source>
        <translation>«%1»: las fichas no pueden mover hacia atrás.</translation>
    </message>
    <message>
        <source>&quot;%1&quot;: that point is held by the other player.</source>
        <translation>«%1»: ese punto lo ocupa el otro jugador.</translation>
    </message>
    <message>
        <source>&quot;%1&quot;: chips are borne off only once all of yours are in your home quarter.</source>
        <translation>«%1»: solo se sacan fichas cuando todas las tuyas están en tu cuadrante de casa.</translation>
    </message>
    <message>
        <source>&quot;%1&quot;: none of the dice left fits that move.</source>
        <translation>«%1»: ninguno de los dados que quedan sirve para esa jugada.</translation>
    </message>
    <message>
        <source>&quot;%1&quot;: the standard move rule asks for another move (both dice, or the larger).</source>
        <translation>«%1»: la regla estándar pide otra jugada (los dos dados, o el mayor).</translation>
    </message>
    <message>
        <source>It is not your turn to move.</source>
        <translation>No es tu turno.</translation>
    </message>
    <message>
        <source>No game is being played: start one from the Game menu.</source>
        <translation>No hay ninguna partida en juego: empieza una desde el menú Juego.</translation>
    </message>
    <message>
        <source>Not all of &quot;%1&quot; could be played.</source>
        <translation>No se pudo jugar todo «%1».</translation>
    </message>
    <message>
        <source>Played %1.</source>
        <translation>Jugada: %1.</translation>
    </message>
</context>
<context>
    <name>dorvane::Reglas</name>
    <message>
        <source>The player with White Chips Won</source>
        <translation>Ha ganado el jugador de las fichas blancas</translation>
    </message>
    <message>
        <source>The player with Brown Chips won</source>
        <translation>Ha ganado el jugador de las fichas marrones</translation>
    </message>
    <message>
        <source>¡ You Win !</source>
        <translation>¡Has ganado!</translation>
    </message>
    <message>
        <source>The player with brown chips passed</source>
        <translation>El jugador de las fichas marrones pasa el turno</translation>
    </message>
    <message>
        <source>The player with the white chips passed</source>
        <translation>El jugador de las fichas blancas pasa el turno</translation>
    </message>
    <message>
        <source>The player with the brown chips passed</source>
        <translation>El jugador de las fichas marrones pasa el turno</translation>
    </message>
    <message>
        <source>Dorvane :</source>
        <translation>Dorvane:</translation>
    </message>
    <message>
        <source>Dorvane</source>
        <translation>Dorvane</translation>
    </message>
    <message>
        <source>You can&apos;t do that move, it is already occupied by other player.</source>
        <translation>No puedes hacer ese movimiento: ese punto ya lo ocupa el otro jugador.</translation>
    </message>
    <message>
        <source>It is not your turn.</source>
        <translation>No es tu turno.</translation>
    </message>
    <message>
        <source>You need to start a new game to move.</source>
        <translation>Para mover, empieza una partida nueva.</translation>
    </message>
    <message>
        <source>You can&apos;t move backwards.</source>
        <translation>No puedes mover hacia atrás.</translation>
    </message>
    <message>
        <source>¡ Invalid Movement !</source>
        <translation>¡Movimiento no válido!</translation>
    </message>
    <message>
        <source>Information :</source>
        <translation>Información:</translation>
    </message>
    <message>
        <source>You have to play the  </source>
        <translation>Tienes que jugar el </translation>
    </message>
    <message>
        <source>You have to play the </source>
        <translation>Tienes que entrar con el </translation>
    </message>
</context>
<context>
    <name>dorvane::VentanaRevision</name>
    <message>
        <source>Review Game</source>
        <translation>Revisar una partida</translation>
    </message>
    <message>
        <source>Summary</source>
        <translation>Resumen</translation>
    </message>
    <message>
        <source>Side</source>
        <translation>Lado</translation>
    </message>
    <message>
        <source>Move</source>
        <translation>Jugada</translation>
    </message>
    <message>
        <source>Loss</source>
        <translation>Pérdida</translation>
    </message>
    <message>
        <source>Mark</source>
        <translation>Marca</translation>
    </message>
    <message>
        <source>Best move</source>
        <translation>Mejor jugada</translation>
    </message>
    <message>
        <source>Moves reviewed</source>
        <translation>Jugadas revisadas</translation>
    </message>
    <message>
        <source>The position before the move</source>
        <translation>La posición antes de la jugada</translation>
    </message>
    <message>
        <source>blue arrows: the move played</source>
        <translation>flechas azules: la jugada hecha</translation>
    </message>
    <message>
        <source>gold arrows: the best move</source>
        <translation>flechas doradas: la mejor jugada</translation>
    </message>
    <message>
        <source>&amp;Current Game</source>
        <translation>&amp;Partida actual</translation>
    </message>
    <message>
        <source>&amp;Open...</source>
        <translation>&amp;Abrir...</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Cerrar</translation>
    </message>
    <message>
        <source>Review a Game from a File</source>
        <translation>Revisar una partida de un archivo</translation>
    </message>
    <message>
        <source>Match files (*.mat);;All files (*)</source>
        <translation>Archivos de partidas (*.mat);;Todos los archivos (*)</translation>
    </message>
    <message>
        <source>Forced</source>
        <translation>Forzada</translation>
    </message>
    <message>
        <source>Doubtful</source>
        <translation>Dudosa</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>Error</translation>
    </message>
    <message>
        <source>Blunder</source>
        <translation>Pifia</translation>
    </message>
    <message>
        <source>The games in %1 cannot be read: %2</source>
        <translation>No se pueden leer las partidas de %1: %2</translation>
    </message>
    <message>
        <source>White</source>
        <translation>Blancas</translation>
    </message>
    <message>
        <source>Brown</source>
        <translation>Marrones</translation>
    </message>
    <message>
        <source>%1 — moves judged: %2, doubtful: %3, errors: %4, blunders: %5; mean loss per move: %6</source>
        <translation>%1 — jugadas juzgadas: %2, dudosas: %3, errores: %4, pifias: %5; pérdida media por jugada: %6</translation>
    </message>
    <message>
        <source>The game has no moves to review yet.</source>
        <translation>La partida aún no tiene jugadas que revisar.</translation>
    </message>
    <message>
        <source>(pass)</source>
        <translation>(pasa)</translation>
    </message>
    <message>
        <source>no move</source>
        <translation>ninguna jugada</translation>
    </message>
    <message>
        <source>Turn %1, %2 rolled %3-%4: %5, forced.</source>
        <translation>Turno %1 (%2, %3-%4): %5, forzada.</translation>
    </message>
    <message>
        <source>Turn %1, %2 rolled %3-%4: %5, the best move.</source>
        <translation>Turno %1 (%2, %3-%4): %5, la mejor jugada.</translation>
    </message>
    <message>
        <source>Turn %1, %2 rolled %3-%4: %5 loses %6; best %7.</source>
        <translation>Turno %1 (%2, %3-%4): %5 pierde un %6; mejor: %7.</translation>
    </message>
    <message>
        <source>Reviewing: %1 of %2 moves…</source>
        <translation>Revisando: %1 de %2 jugadas…</translation>
    </message>
    <message>
        <source>Turn %1, %2 rolled %3-%4: %5, not reviewed yet.</source>
        <translation>Turno %1 (%2, %3-%4): %5, aún sin revisar.</translation>
    </message>
    <message>
        <source>Game %1: %2 against %3 (turns: %4)</source>
        <translation>Partida %1: %2 contra %3 (turnos: %4)</translation>
    </message>
    <message>
        <source>The file holds %1 games. Which one?</source>
        <translation>El archivo tiene %1 partidas. ¿Cuál?</translation>
    </message>
</context>
</TS>

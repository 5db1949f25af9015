// SPDX-License-Identifier: GPL-3.0-or-later
// The smallest Qt window like the game's: a QGraphicsView holding one
// rectangle. bench/startup.sh starts it beside the game as the floor of what
// a Qt 6 program costs to open its first window.
#include <QApplication>
#include <QGraphicsScene>
#include <QGraphicsView>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QGraphicsScene scene(0, 0, 600, 400);
    scene.addRect(50, 50, 500, 300, QPen(Qt::black), QBrush(QColor(128, 0, 0)));
    QGraphicsView view(&scene);
    view.setWindowTitle(QStringLiteral("Bare Qt window"));
    view.resize(640, 440);
    view.show();
    return app.exec();
}

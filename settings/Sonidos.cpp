#include "settings/Sonidos.h"

#include <QApplication>
#include <QAudioDevice>
#include <QDir>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QMediaDevices>
#include <QSoundEffect>
#include <QUrl>

#include <utility>

namespace dorvane {

namespace {

// The files the game finds beside itself, logged when found (turn on with
// QT_LOGGING_RULES="dorvane.files.info=true").
Q_LOGGING_CATEGORY(lcArchivos, "dorvane.files", QtWarningMsg)

QString Nombre(std::string_view file) {
    return QString::fromUtf8(file.data(), static_cast<qsizetype>(file.size()));
}

bool NombreSimple(const QString& nombre) {
    return !nombre.isEmpty() && !nombre.contains(u'/') && !nombre.contains(u'\\') &&
           !nombre.contains(QLatin1String("..")) && !nombre.contains(QChar(u'\0'));
}

}  // namespace

Sonidos::Sonidos(const QString& programDir, QObject* parent)
    : QObject(parent), carpeta_(QDir(programDir).filePath(QStringLiteral("Sonidos"))) {
    // Loading takes a moment and runs in the background: start it now so the
    // first roll of the dice is heard at once.
    for (const std::string_view file : kSonidosDelJuego) {
        const QString nombre = Nombre(file);
        const QFileInfo archivo(QDir(carpeta_).filePath(nombre));
        if (archivo.isFile()) {
            qCInfo(lcArchivos).noquote() << "sound" << archivo.absoluteFilePath();
            Cargar(nombre);
        }
    }
}

Sonidos::~Sonidos() = default;

bool Sonidos::HayDispositivo() {
    return !QMediaDevices::audioOutputs().isEmpty();
}

void Sonidos::SetBeep(std::function<void()> beep) {
    beep_ = std::move(beep);
}

const QSoundEffect* Sonidos::Efecto(std::string_view file) const {
    return efectos_.value(Nombre(file), nullptr);
}

QSoundEffect* Sonidos::Cargar(const QString& nombre) {
    auto* efecto = new QSoundEffect(this);
    connect(efecto, &QSoundEffect::statusChanged, this, [this, efecto] { CambioDeEstado(efecto); });
    efecto->setSource(QUrl::fromLocalFile(QDir(carpeta_).filePath(nombre)));
    efectos_.insert(nombre, efecto);
    return efecto;
}

void Sonidos::Play(std::string_view file) {
    const QString nombre = Nombre(file);
    QSoundEffect* efecto = NombreSimple(nombre) ? efectos_.value(nombre, nullptr) : nullptr;
    if (efecto == nullptr && NombreSimple(nombre)) {
        const QFileInfo archivo(QDir(carpeta_).filePath(nombre));
        if (archivo.isFile() && archivo.isReadable())
            efecto = Cargar(nombre);
    }

    Cortar();
    if (efecto == nullptr || efecto->status() == QSoundEffect::Error) {
        Beep();
        return;
    }
    // While the file is still loading, play() is remembered and the sound
    // starts as soon as it is ready.
    sonando_ = efecto;
    efecto->play();
}

void Sonidos::Cortar() {
    if (sonando_ != nullptr)
        sonando_->stop();
    sonando_ = nullptr;
}

void Sonidos::CambioDeEstado(QSoundEffect* efecto) {
    // A file asked for while loading that turns out not to be a sound.
    if (efecto == sonando_ && efecto->status() == QSoundEffect::Error) {
        sonando_ = nullptr;
        Beep();
    }
}

void Sonidos::Beep() {
    if (beep_)
        beep_();
    else if (qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr)
        QApplication::beep();
}

}  // namespace dorvane

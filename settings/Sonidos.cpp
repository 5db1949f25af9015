// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/Sonidos.h"

#include <QApplication>
#include <QAudioDevice>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QMediaDevices>
#include <QSoundEffect>
#include <QUrl>
#include <QtEndian>

#include <algorithm>
#include <cerrno>
#include <optional>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace dorvane {

namespace {

// The files the game finds beside itself, logged when found (turn on with
// QT_LOGGING_RULES="dorvane.files.info=true").
Q_LOGGING_CATEGORY(lcArchivos, "dorvane.files", QtWarningMsg)

QString Nombre(std::string_view file) {
    return QString::fromUtf8(file.data(), static_cast<qsizetype>(file.size()));
}

quint32 U32(const QByteArray& d, qsizetype i) {
    return qFromLittleEndian<quint32>(d.constData() + i);
}

quint16 U16(const QByteArray& d, qsizetype i) {
    return qFromLittleEndian<quint16>(d.constData() + i);
}

// The first bytes of a sound file, where its chunk headers are, and its size.
struct Principio {
    QByteArray bytes;
    qint64 tamano = 0;
};

constexpr qsizetype kCabeceraMaxima = 64 * 1024;

// Only a regular file within the size cap is opened (a pipe or a device never is).
std::optional<Principio> LeerPrincipio(const QString& ruta) {
    const QByteArray nombre = QFile::encodeName(ruta);
    struct stat st {};
    if (::stat(nombre.constData(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_size > kTamanoMaximoSonido)
        return std::nullopt;
    const int fd = ::open(nombre.constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0)
        return std::nullopt;
    std::optional<Principio> p;
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size <= kTamanoMaximoSonido) {
        p.emplace();
        p->tamano = st.st_size;
        p->bytes.resize(static_cast<qsizetype>(std::min<qint64>(st.st_size, kCabeceraMaxima)));
        qsizetype leidos = 0;
        while (leidos < p->bytes.size()) {
            const ssize_t n = ::read(fd, p->bytes.data() + leidos, static_cast<size_t>(p->bytes.size() - leidos));
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                break;
            leidos += n;
        }
        if (leidos < p->bytes.size())
            p.reset();  // shorter than it said
    }
    ::close(fd);
    return p;
}

bool NombreSimple(const QString& nombre) {
    return !nombre.isEmpty() && !nombre.contains(u'/') && !nombre.contains(u'\\') &&
           !nombre.contains(QLatin1String("..")) && !nombre.contains(QChar(u'\0'));
}

}  // namespace

bool WavValido(const QString& ruta) {
    const std::optional<Principio> archivo = LeerPrincipio(ruta);
    if (!archivo)
        return false;
    const QByteArray& d = archivo->bytes;
    if (d.size() < 12 || !d.startsWith("RIFF") || d.mid(8, 4) != "WAVE")
        return false;
    const qint64 fin = qint64(U32(d, 4)) + 8;
    if (fin > archivo->tamano)
        return false;

    bool hayFormato = false;
    quint32 bloque = 0;
    for (qint64 i = 12; i + 8 <= fin;) {
        if (i + 8 > d.size())
            return false;  // chunk headers beyond the first 64 KiB: not a sound of ours
        const QByteArray id = d.mid(static_cast<qsizetype>(i), 4);
        const qint64 tamano = U32(d, static_cast<qsizetype>(i) + 4);
        const qint64 cuerpo = i + 8;
        if (cuerpo + tamano > fin)
            return false;  // a chunk that claims more than the file holds
        const auto c = static_cast<qsizetype>(cuerpo);
        if (id == "fmt ") {
            if (tamano < 16 || cuerpo + tamano > d.size())  // the whole chunk lies in what was read
                return false;
            const quint16 formato = U16(d, c);
            const quint16 canales = U16(d, c + 2);
            const quint32 frecuencia = U32(d, c + 4);
            const quint32 bytesPorSegundo = U32(d, c + 8);
            const quint16 alineacion = U16(d, c + 12);
            const quint16 bits = U16(d, c + 14);
            const bool pcm = formato == 1 || (formato == 0xFFFE && tamano >= 40 && U16(d, c + 24) == 1);
            if (!pcm || canales < 1 || canales > 8 || (bits != 8 && bits != 16 && bits != 24 && bits != 32) ||
                frecuencia < 1000 || frecuencia > 384000 || alineacion != canales * (bits / 8) ||
                bytesPorSegundo != frecuencia * alineacion)
                return false;
            hayFormato = true;
            bloque = alineacion;
        } else if (id == "data") {
            return hayFormato && tamano >= bloque;
        }
        // RIFF pads odd chunks to an even size, but the sound library does not
        // skip the pad byte and would read the rest of the file askew.
        if (tamano % 2 != 0)
            return false;
        i = cuerpo + tamano;
    }
    return false;
}

Sonidos::Sonidos(const QString& programDir, QObject* parent)
    : QObject(parent), carpeta_(QDir(programDir).filePath(QStringLiteral("Sonidos"))) {
    // Loading takes a moment and runs in the background: start it now so the
    // first roll of the dice is heard at once.
    for (const std::string_view file : kSonidosDelJuego) {
        const QString nombre = Nombre(file);
        if (WavValido(QDir(carpeta_).filePath(nombre))) {
            qCInfo(lcArchivos).noquote() << "sound" << QFileInfo(QDir(carpeta_).filePath(nombre)).absoluteFilePath();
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
        if (WavValido(QDir(carpeta_).filePath(nombre)))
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

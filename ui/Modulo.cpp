// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/Modulo.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLibrary>
#include <QLoggingCategory>

#include <cstring>
#include <vector>

#include <elf.h>
#include <link.h>

namespace dorvane::modulo {

namespace {

// QT_LOGGING_RULES="dorvane.files.info=true" shows the files the game reads.
Q_LOGGING_CATEGORY(lcArchivos, "dorvane.files", QtWarningMsg)

#if defined(__x86_64__)
constexpr int kMaquina = EM_X86_64;
#elif defined(__aarch64__)
constexpr int kMaquina = EM_AARCH64;
#elif defined(__i386__)
constexpr int kMaquina = EM_386;
#elif defined(__arm__)
constexpr int kMaquina = EM_ARM;
#elif defined(__riscv)
constexpr int kMaquina = EM_RISCV;
#elif defined(__powerpc64__)
constexpr int kMaquina = EM_PPC64;
#elif defined(__s390x__)
constexpr int kMaquina = EM_S390;
#else
constexpr int kMaquina = -1;  // not checked
#endif

#if __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
constexpr unsigned char kOrden = ELFDATA2LSB;
#else
constexpr unsigned char kOrden = ELFDATA2MSB;
#endif
#if __SIZEOF_POINTER__ == 8
constexpr unsigned char kClase = ELFCLASS64;
#else
constexpr unsigned char kClase = ELFCLASS32;
#endif

// `desde` + `largo` lies within `total`, without overflowing.
bool Cabe(uint64_t desde, uint64_t largo, uint64_t total) { return desde <= total && largo <= total - desde; }

}  // namespace

// Each check clears the way for the next: the file header has to be read whole and match before
// its offsets are used, and the program header table has to fit in the file before it is read. The
// first failure gives false, and nothing is logged here; Cargar does that.
bool Sano(const QString& ruta) {
    const QFileInfo info(ruta);  // follows links
    if (!info.exists() || !info.isFile()) return false;
    QFile archivo(ruta);
    if (!archivo.open(QIODevice::ReadOnly | QIODevice::Unbuffered)) return false;
    const auto total = static_cast<uint64_t>(archivo.size());

    ElfW(Ehdr) cabecera;
    // A file shorter than the ELF header gives a short read and is refused here, an empty file
    // included.
    if (archivo.read(reinterpret_cast<char*>(&cabecera), sizeof cabecera) != static_cast<qint64>(sizeof cabecera))
        return false;
    if (std::memcmp(cabecera.e_ident, ELFMAG, SELFMAG) != 0 || cabecera.e_ident[EI_CLASS] != kClase ||
        cabecera.e_ident[EI_DATA] != kOrden || cabecera.e_ident[EI_VERSION] != EV_CURRENT ||
        cabecera.e_type != ET_DYN || cabecera.e_version != EV_CURRENT)
        return false;
    // On a machine none of the branches above names, kMaquina is -1 and this test is skipped.
    if (kMaquina >= 0 && cabecera.e_machine != kMaquina) return false;
    // The entry size must be exactly ours, because the table is read below straight into an array
    // of ElfW(Phdr). PN_XNUM is a marker saying that the real count is kept elsewhere, so it
    // cannot serve as a count.
    if (cabecera.e_ehsize != sizeof(ElfW(Ehdr)) || cabecera.e_phentsize != sizeof(ElfW(Phdr)) ||
        cabecera.e_phnum == 0 || cabecera.e_phnum == PN_XNUM)
        return false;
    // Widened to 64 bits before the multiplication. Nine 64-bit entries of 56 bytes make 504; with
    // e_phoff at 64, the file must hold at least 568 bytes.
    const uint64_t largo = uint64_t{cabecera.e_phnum} * sizeof(ElfW(Phdr));
    if (!Cabe(cabecera.e_phoff, largo, total)) return false;
    // The section headers, which the linker puts last, tell a file cut short
    // even where what is loaded survived.
    if (cabecera.e_shoff != 0 && (cabecera.e_shentsize != sizeof(ElfW(Shdr)) ||
                                  !Cabe(cabecera.e_shoff, uint64_t{cabecera.e_shnum} * sizeof(ElfW(Shdr)), total)))
        return false;

    // Allocated only once the table is known to lie in the file.
    std::vector<ElfW(Phdr)> segmentos(cabecera.e_phnum);
    if (!archivo.seek(static_cast<qint64>(cabecera.e_phoff)) ||
        archivo.read(reinterpret_cast<char*>(segmentos.data()), static_cast<qint64>(largo)) != static_cast<qint64>(largo))
        return false;
    bool cargable = false, dinamico = false;
    for (const ElfW(Phdr)& s : segmentos) {
        // Asked of every segment, whatever its type. With a total of 1000, an offset of 900 and a
        // size of 200 fail, since only 100 bytes remain.
        if (!Cabe(s.p_offset, s.p_filesz, total)) return false;
        if (s.p_type == PT_LOAD) {
            // A segment may take more memory than file, the rest being filled with zeros, but not
            // less.
            if (s.p_filesz > s.p_memsz) return false;
            cargable = true;
        }
        if (s.p_type == PT_DYNAMIC) dinamico = s.p_filesz > 0;
    }
    // A shared object needs something to map and a dynamic section that is not empty.
    return cargable && dinamico;
}

bool Cargar(const QString& ruta, QLibrary& biblioteca) {
    // This comes before the library object is touched, so a refused file leaves `biblioteca` as it
    // was. A missing file is passed over silently; isSymLink() is asked as well because exists()
    // follows links and is false for one that leads nowhere.
    if (!Sano(ruta)) {
        // A missing module is the game without it; anything else in its place is said.
        if (QFileInfo(ruta).exists() || QFileInfo(ruta).isSymLink())
            qCWarning(lcArchivos).noquote() << "module" << QDir::toNativeSeparators(ruta)
                                            << "is damaged or not a module; the game goes on without it";
        return false;
    }
    biblioteca.setFileName(ruta);
    // The loader can still refuse a file that passed Sano, for a missing dependency for instance;
    // its own reason is then logged.
    if (biblioteca.load()) return true;
    qCWarning(lcArchivos).noquote() << "module" << QDir::toNativeSeparators(ruta) << "could not be loaded:"
                                    << biblioteca.errorString();
    return false;
}

}  // namespace dorvane::modulo

// SPDX-License-Identifier: GPL-3.0-or-later
// dorvane-ayuda.so: the help window behind the small interface of ui/Ayuda.h,
// so that only this module needs Qt Help.
#include <QString>

#include "ui/Ayuda.h"
#include "ui/help/HelpWindow.h"

namespace {

class AyudaQt final : public dorvane::Visor_Ayuda {
public:
    explicit AyudaQt(const QString& collectionFile)
        : ventana_(collectionFile.isEmpty() ? dorvane::HelpWindow::DefaultCollection() : collectionFile) {
        ventana_.setAttribute(Qt::WA_QuitOnClose, false);
    }
    bool ShowContents() override { return ventana_.ShowContents(); }
    bool ShowIndex() override { return ventana_.ShowIndex(); }
    bool ShowTopic(int context) override { return ventana_.ShowTopic(context); }
    void Close() override { ventana_.close(); }

private:
    dorvane::HelpWindow ventana_;
};

}  // namespace

extern "C" Q_DECL_EXPORT dorvane::Visor_Ayuda* dorvane_ayuda_crear(const QString* collectionFile) {
    return new AyudaQt(*collectionFile);
}

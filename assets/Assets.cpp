#include "assets/Assets.h"

#include <QtGlobal>

// Q_INIT_RESOURCE declares the resource's initialiser in the namespace it is
// used in, so it must be called from the global namespace.
static void Init_Images_Resource() {
    Q_INIT_RESOURCE(images);
}

namespace dorvane {

void InitAssets() {
    static const bool listo = [] {
        Init_Images_Resource();
        return true;
    }();
    (void)listo;
}

}  // namespace dorvane

#include "Vokami/Panels/RenderModus.h"

#include <QProcessEnvironment>

#include <algorithm>

bool istRenderModus() {
    const QStringList namen = QProcessEnvironment::systemEnvironment().keys();
    return std::any_of(namen.begin(), namen.end(), [](const QString& n) {
        return n.startsWith(QLatin1String("VOKAMI_RENDER"), Qt::CaseSensitive);
    });
}

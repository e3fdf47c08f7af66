/*
 * Keeps a fixed-length window of levels and signals after each change, so listeners read the
 * values already updated.
 */
#include "Vokami/Overlays/Live/PegelModel.h"

#include <algorithm>

PegelModel::PegelModel(QObject* parent)
    : QObject(parent)
    , werte_(anzahl, 0.0) {}

void PegelModel::schiebe(double wert) {
    werte_.removeFirst();
    werte_.append(wert > 0 ? std::min(wert, 1.0) : 0.0);
    emit werteGeaendert();
}

void PegelModel::leere() {
    werte_ = QList<double>(anzahl, 0.0);
    emit werteGeaendert();
}

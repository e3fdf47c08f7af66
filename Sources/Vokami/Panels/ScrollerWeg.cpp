/*
 * Sets both bar policies to always off, which hides the bars without disabling scrolling itself.
 */
#include "Vokami/Panels/ScrollerWeg.h"

#include <QAbstractScrollArea>

namespace ScrollerWeg {

void anwenden(QAbstractScrollArea* bereich) {
    if (!bereich) return;
    bereich->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    bereich->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
}

} // namespace ScrollerWeg

#include "Vokami/Fremdzugriff/Markierung.h"

#include "Vokami/Fremdzugriff/AXKontext.h"
#include "Vokami/Fremdzugriff/Aktionen.h"
#include "Vokami/Fremdzugriff/Fremdzugriff.h"
#include "VokamiCore/Grundlagen/DateiLog.h"

#include <QPointer>

namespace Markierung {

QCoro::Task<QString> lies(Fremdzugriff& z, std::function<bool()> nochGewollt) {
    QPointer<QObject> wache(z.kontext);
    const QString ax = co_await AXKontext::auswahl(z);
    if (!ax.isEmpty() || !wache) co_return ax;
    if (nochGewollt && !nochGewollt()) {
        log().schreibe(QStringLiteral("AX-EDIT: nicht kopiert, das Diktat ist schon vorbei"));
        co_return QString();
    }
    const QString kopiert = co_await Aktionen::auswahlText(z, kopierFrist);
    if (!kopiert.isEmpty())
        log().schreibe(QStringLiteral("AX-EDIT: Auswahl kopiert (%1 Z.)").arg(kopiert.size()));
    co_return kopiert;
}

QCoro::Task<QString> fuerAktion(Fremdzugriff& z) {
    QPointer<QObject> wache(z.kontext);
    const QString text = co_await AXKontext::text(z);
    if (!text.isEmpty() || !wache) co_return text;
    co_return co_await Aktionen::auswahlText(z);
}

} // namespace Markierung

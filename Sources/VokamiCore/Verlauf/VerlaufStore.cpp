#include "VokamiCore/Verlauf/VerlaufStore.h"

#include "VokamiCore/Einstellungen/JsonListe.h"
#include "VokamiCore/Einstellungen/Speicher.h"

VerlaufStore::VerlaufStore(std::shared_ptr<Speicher> speicher, QObject* parent)
    : QObject(parent)
    , speicher_(std::move(speicher))
    , uhr_([] { return QDateTime::currentDateTime(); }) {
    lade();
}

void VerlaufStore::hinzufuegen(const QString& art, const QString& text,
                               const std::optional<QString>& gesagt) {
    const QString getrimmt = text.trimmed();
    if (getrimmt.isEmpty()) return;
    VerlaufEintrag neu = VerlaufEintrag::neu(art, getrimmt, gesagt);
    neu.datum = uhr_();
    eintraege_.prepend(std::move(neu));
    if (eintraege_.size() > maximum) eintraege_.resize(maximum);
    sichere();
    emit eintraegeGeaendert();
}

void VerlaufStore::leeren() {
    eintraege_.clear();
    sichere();
    emit eintraegeGeaendert();
}

void VerlaufStore::lade() {
    // Element by element: one bad entry costs only itself, and the stored original is
    // backed up before the next addition replaces it.
    if (auto liste =
            JsonListe::lies<VerlaufEintrag>(*speicher_, schluessel(), &VerlaufEintrag::ausJson))
        eintraege_ = std::move(*liste);
}

void VerlaufStore::sichere() {
    JsonListe::schreibe<VerlaufEintrag>(*speicher_, schluessel(), eintraege_,
                                        &VerlaufEintrag::alsJson);
}

#include "VokamiCore/Verlauf/VerlaufStore.h"

#include "VokamiCore/Einstellungen/JsonListe.h"
#include "VokamiCore/Einstellungen/Speicher.h"
#include "VokamiCore/Grundlagen/DateiLog.h"
#include "VokamiCore/Grundlagen/Pfade.h"
#include "VokamiCore/Grundlagen/SichereDatei.h"

#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QtConcurrent/QtConcurrentRun>

#include <utility>

namespace {

QByteArray kodiereEintrag(const VerlaufEintrag& e) {
    return QJsonDocument(e.alsJson().toObject()).toJson(QJsonDocument::Compact);
}

QString mebibyte(qsizetype bytes) {
    return QString::number(double(bytes) / double(1 << 20), 'f', 1) + QStringLiteral(" MiB");
}

} // namespace

VerlaufStore::VerlaufStore(std::shared_ptr<Speicher> speicher, QObject* parent)
    : QObject(parent)
    , speicher_(std::move(speicher))
    , uhr_([] { return QDateTime::currentDateTime(); }) {
    connect(&waechter_, &QFutureWatcher<void>::finished, this, [this] {
        laeuft_ = false;
        nimmBeiseiteAn();
        if (ausstehend_) sichere();
    });
    lade();
}

VerlaufStore::~VerlaufStore() {
    warteAufSicherung();
}

void VerlaufStore::hinzufuegen(const QString& art, const QString& text,
                               const std::optional<QString>& gesagt) {
    const QString getrimmt = text.trimmed();
    if (getrimmt.isEmpty()) return;
    VerlaufEintrag neu = VerlaufEintrag::neu(art, getrimmt, gesagt);
    neu.datum = uhr_();
    // Measured only when it could be over: a character takes at most six bytes escaped.
    if ((getrimmt.size() + gesagt.value_or(QString()).size()) * 6 > eintragGrenze) {
        const qsizetype groesse = kodiereEintrag(neu).size();
        if (groesse > eintragGrenze)
            log().schreibe(QStringLiteral("FEHLER: Ergebnis (%1) größer als %2, wird nicht im "
                                          "Verlauf gespeichert")
                               .arg(mebibyte(groesse), mebibyte(eintragGrenze)));
    }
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
    // Checked before anything is decoded: a huge history would cost seconds and gigabytes
    // at every start and every save. The store counts its size from the stored text.
    const auto groesse = speicher_->datengroesse(schluessel());
    if (!groesse) return;
    if (*groesse > gesamtGrenze) {
        // Not even decoded here: that and the copy take seconds for a few hundred MiB.
        legeBeiseite(
            std::nullopt,
            QStringLiteral("%1, höchstens %2").arg(mebibyte(*groesse), mebibyte(gesamtGrenze)));
        return;
    }
    const auto daten = speicher_->daten(schluessel());
    if (!daten) return;
    // Element by element: one bad entry costs only itself, and the stored original is
    // backed up before the next addition replaces it.
    auto liste =
        JsonListe::lies<VerlaufEintrag>(*speicher_, schluessel(), &VerlaufEintrag::ausJson);
    if (!liste) return;
    for (const VerlaufEintrag& e : *liste) {
        const qsizetype groesse = kodiereEintrag(e).size();
        if (groesse > eintragGrenze) {
            legeBeiseite(*daten, QStringLiteral("ein Eintrag mit %1, höchstens %2")
                                     .arg(mebibyte(groesse), mebibyte(eintragGrenze)));
            return;
        }
    }
    eintraege_ = std::move(*liste);
}

// The whole stored value goes to a new file beside the settings, and only once it is
// there is it removed from them. When it cannot be written, nothing is removed and this
// run saves no history over it. The work runs off the main thread as the first link of
// the save chain: a save asked for meanwhile starts only once the value is out.
void VerlaufStore::legeBeiseite(std::optional<QByteArray> daten, const QString& grund) {
    const QString datei = speicher_->dateipfad();
    const QString ordner =
        datei.isEmpty() ? Pfade::konfiguration() : QFileInfo(datei).absolutePath();
    const QString ziel =
        ordner + QStringLiteral("/verlauf-zu-gross-") +
        QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMdd-HHmmss-zzz")) +
        QStringLiteral(".json");
    auto ergebnis = std::make_shared<std::optional<Beiseite>>();
    beiseiteLaeuft_ = ergebnis;
    beiseiteZiel_ = ziel;
    laeuft_ = true;
    laufend_ = QtConcurrent::run(
        [speicher = speicher_, daten = std::move(daten), ordner, ziel, grund, ergebnis] {
            const auto wert = daten ? daten : speicher->daten(schluessel());
            // Undecodable: left to the load as any unreadable history is.
            if (!wert) return;
            Pfade::erzeugePrivatenOrdner(ordner);
            const QString fehler = SichereDatei::legeNeuAn(ziel, *wert);
            if (fehler.isEmpty()) speicher->entferne(schluessel());
            *ergebnis = Beiseite{grund, fehler.isEmpty() ? ziel : QString(), fehler};
        });
    waechter_.setFuture(laufend_);
}

// The set-aside's outcome, once it has ended: kept, logged and told, in that order, so
// whoever reads the log line finds it here too.
void VerlaufStore::nimmBeiseiteAn() {
    if (!beiseiteLaeuft_ || !laufend_.isFinished()) return;
    const auto ergebnis = std::exchange(beiseiteLaeuft_, nullptr);
    if (!*ergebnis) return;
    beiseite_ = **ergebnis;
    const QString anfang = QStringLiteral("FEHLER: Verlauf zu groß zum Laden (") + beiseite_->grund;
    if (beiseite_->fehler.isEmpty())
        log().schreibe(anfang + QStringLiteral("), beiseitegelegt als ") + beiseite_->ziel);
    else
        log().schreibe(anfang + QStringLiteral("), konnte nicht beiseitegelegt werden (") +
                       beiseite_->fehler + QStringLiteral("): ") + beiseiteZiel_ +
                       QStringLiteral(" — neue Einträge werden nicht gespeichert"));
    emit beiseitegelegtFertig();
}

QByteArray VerlaufStore::kodiere(const QList<VerlaufEintrag>& eintraege) {
    QByteArray aus("[");
    for (const VerlaufEintrag& e : eintraege) {
        const QByteArray stueck = kodiereEintrag(e);
        if (stueck.size() > eintragGrenze) continue;
        if (aus.size() + stueck.size() + 2 > gesamtGrenze) break;
        if (aus.size() > 1) aus += ',';
        aus += stueck;
    }
    aus += ']';
    return aus;
}

void VerlaufStore::sichere() {
    if (sichertNicht()) {
        ausstehend_ = false;
        return;
    }
    ausstehend_ = true;
    if (!laeuft_) starteSicherung();
}

// One save at a time, each with the newest list; the settings store takes the value from
// the worker thread and writes it on its own.
void VerlaufStore::starteSicherung() {
    ausstehend_ = false;
    laeuft_ = true;
    laufend_ = QtConcurrent::run([speicher = speicher_, liste = eintraege_] {
        speicher->setzeDaten(schluessel(), kodiere(liste));
    });
    waechter_.setFuture(laufend_);
}

void VerlaufStore::warteAufSicherung() {
    laufend_.waitForFinished();
    laeuft_ = false;
    nimmBeiseiteAn();
    if (!ausstehend_ || sichertNicht()) return;
    ausstehend_ = false;
    speicher_->setzeDaten(schluessel(), kodiere(eintraege_));
}

#include "VokamiCore/Aktualisierung/Updater.h"

#include "VokamiCore/Aktualisierung/UpdateAbruf.h"
#include "VokamiCore/Aktualisierung/UpdatePruefung.h"
#include "VokamiCore/Aktualisierung/Versionsvergleich.h"
#include "VokamiCore/Aktualisierung/Zeigbar.h"
#include "VokamiCore/Grundlagen/DateiLog.h"
#include "VokamiCore/Netz/Adressen.h"

#include <QCoro/QCoroFuture>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPointer>
#include <QScopeGuard>
#include <QtConcurrent>

using namespace std::chrono_literals;

namespace {

// One update: downloaded into its staging folder, then verified and unpacked there off the
// main thread.
struct Arbeit {
    std::unique_ptr<Bereitstellung> ziel;
    std::unique_ptr<QFile> datei; // the archive, inside the staging folder
    QString version;

    // Closes the archive, then removes the staging folder with everything in it.
    void verwirf() {
        datei.reset();
        ziel.reset();
    }
};

QCoro::Task<> ignoriere(QCoro::Task<Updater::Ergebnis> aufgabe) {
    try {
        co_await std::move(aufgabe);
    } catch (...) {
        log().schreibe(QStringLiteral("FEHLER: Update-Check abgebrochen"));
    }
}

} // namespace

Updater::Updater(UpdaterDienste dienste, QObject* parent)
    : QObject(parent)
    , d_(std::move(dienste))
    , installer_(*d_.planer, d_.beschaeftigt, d_.neustart, this) {
    timer_.setInterval(intervallMs);
    connect(&timer_, &QTimer::timeout, this, [this] { ignoriere(pruefeUndAktualisiere()); });
}

bool Updater::istNeuer(const QString& a, const QString& b) {
    return Versionsvergleich::istNeuer(a, b);
}

QUrl Updater::wurzel(const QUrl& basis) {
    QUrl w;
    w.setScheme(basis.scheme());
    w.setHost(basis.host());
    w.setPort(basis.port());
    w.setPath(QStringLiteral("/"));
    return w;
}

std::optional<UpdateAus> Updater::ausGrund() const {
    if (!d_.vertrauen) return UpdateAus::keineSchluessel;
    if (!d_.installation) return UpdateAus::keineInstallation;
    return d_.installation->ausGrund();
}

void Updater::starteAutomatik() {
    if (const auto aus = ausGrund()) {
        log().schreibe(QStringLiteral("Selbstaktualisierung aus: ") + UpdateAusText::logText(*aus));
        return;
    }
    ignoriere(raeumeAufUndPruefe());
    timer_.start();
}

QCoro::Task<Updater::Ergebnis> Updater::raeumeAufUndPruefe() {
    QPointer self(this);
    // The job owns what it uses: the updater may be gone before it ends.
    QFuture<Aufraeumen> zukunft = QtConcurrent::run(d_.installation->aufraeumen());
    const Aufraeumen a = co_await zukunft;
    if (!a.entfernt.isEmpty())
        log().schreibe(QStringLiteral("Update-Aufräumen: entfernt ") +
                       a.entfernt.join(QStringLiteral(", ")));
    for (const QString& f : a.fehler)
        log().schreibe(QStringLiteral("FEHLER: Update-Aufräumen: ") + f);
    if (!self) co_return Ergebnis::fehler;
    auto pruefung = pruefeUndAktualisiere();
    co_return co_await std::move(pruefung);
}

QCoro::Task<Updater::Ergebnis> Updater::pruefeUndAktualisiere() {
    if (laufend_) {
        const auto wert = co_await laufend_->warte(24h);
        co_return wert.value_or(Ergebnis::fehler);
    }
    const Zusage<Ergebnis> zusage;
    laufend_ = zusage;
    QPointer self(this);
    Ergebnis ergebnis = Ergebnis::fehler;
    try {
        ergebnis = co_await pruefe();
    } catch (...) {
        log().schreibe(QStringLiteral("FEHLER: Update-Check abgebrochen"));
    }
    if (self) laufend_.reset();
    zusage.erfuelle(ergebnis);
    co_return ergebnis;
}

QCoro::Task<Updater::Ergebnis> Updater::pruefe() {
    if (ausGrund()) co_return Ergebnis::fehler;
    QPointer self(this);
    QNetworkAccessManager* session = d_.session;
    const QUrl wurzel = Updater::wurzel(d_.basis());
    const QString lokal = d_.version;
    const QUrl versionURL = Adressen::angehaengt(wurzel, d_.plattform + QStringLiteral("/version"));
    const QUrl archivURL =
        Adressen::angehaengt(wurzel, d_.plattform + QStringLiteral("/download/vokami.zip"));

    QByteArray antwort;
    try {
        auto abruf =
            UpdateAbruf::lade(session, versionURL, {d_.versionZeitlimitMs, 0, d_.versionGrenze});
        antwort = co_await std::move(abruf);
    } catch (const UpdateAbruf::Fehler& f) {
        log().schreibe(QStringLiteral("Update-Check übersprungen: ") + f.text);
        co_return Ergebnis::fehler;
    }
    if (!self) co_return Ergebnis::fehler;
    QJsonParseError fehler{};
    const QJsonDocument dokument = QJsonDocument::fromJson(antwort, &fehler);
    if (fehler.error != QJsonParseError::NoError) {
        // Qt's parser text is English and names no field: the line says what is wrong.
        log().schreibe(QStringLiteral("Update-Check übersprungen: Versionsangabe ist kein "
                                      "gültiges JSON (Byte %1)")
                           .arg(fehler.offset));
        co_return Ergebnis::fehler;
    }
    const QJsonObject o = dokument.object(); // empty for an array
    const QJsonValue v = o.value(QStringLiteral("version"));
    const QJsonValue s = o.value(QStringLiteral("sig"));
    const QString server = v.isString() ? zeigbar(v.toString()) : QStringLiteral("0");
    const QString sig = s.isString() ? s.toString() : QString();
    if (!istNeuer(server, lokal)) {
        log().schreibe(QStringLiteral("Update-Check: aktuell (lokal ") + lokal +
                       QStringLiteral(", Server ") + server + QStringLiteral(")"));
        co_return Ergebnis::aktuell;
    }
    log().schreibe(QStringLiteral("Update verfügbar: ") + lokal + QStringLiteral(" → ") + server +
                   QStringLiteral(" — lade herunter"));

    // The archive streams into a file in a fresh staging folder; destroying the folder
    // removes it with whatever part of it came.
    auto arbeit = std::make_shared<Arbeit>();
    {
        QString grund;
        arbeit->ziel = d_.installation->bereite(grund);
        if (arbeit->ziel) arbeit->datei = arbeit->ziel->neuesArchiv(grund);
        if (!arbeit->datei) {
            log().schreibe(UpdateVerwerfung{UpdateVerwerfung::Art::installation, grund}.logZeile());
            co_return Ergebnis::fehler;
        }
    }
    try {
        auto abruf = UpdateAbruf::speichere(
            session, archivURL, {d_.archivFristMs, d_.archivZeitlimitMs, d_.archivGrenze},
            *arbeit->datei);
        co_await std::move(abruf);
    } catch (const UpdateAbruf::Fehler& f) {
        // The check had found an update: its download failed, nothing was skipped.
        log().schreibe(QStringLiteral("Update-Download fehlgeschlagen: ") + f.text);
        arbeit->verwirf();
        co_return Ergebnis::fehler;
    }
    if (!self) co_return Ergebnis::fehler;

    const UpdatePruefung::Erwartung erwartung{server, lokal, d_.plattform, d_.archivGrenze};
    const UpdateVertrauen vertrauen = *d_.vertrauen;
    // Named locals, not temporaries inside the co_await: g++ 12 destroys captured
    // temporaries of an awaited expression twice.
    auto pruefeUndEntpacke = [arbeit, sig, vertrauen,
                              erwartung]() -> std::optional<UpdateVerwerfung> {
        QFile& datei = *arbeit->datei;
        // The archive signature covers the file as a whole (Ed25519 has no streaming form),
        // so it is mapped read-only: its pages are the kernel's cache, not the heap.
        const qint64 groesse = datei.size();
        uchar* karte = nullptr;
        if (groesse > 0) {
            karte = datei.map(0, groesse, QFileDevice::MapPrivateOption);
            if (!karte)
                return UpdateVerwerfung{UpdateVerwerfung::Art::installation,
                                        QStringLiteral("Archiv nicht lesbar: ") +
                                            datei.errorString()};
        }
        const auto freigabe = qScopeGuard([&datei, karte] {
            if (karte) datei.unmap(karte);
        });
        auto geprueft = UpdatePruefung::pruefe(
            QByteArray::fromRawData(reinterpret_cast<const char*>(karte), groesse), sig, vertrauen,
            erwartung);
        if (auto* v = std::get_if<UpdateVerwerfung>(&geprueft)) return *v;
        auto& paket = std::get<UpdatePruefung::Paket>(geprueft);
        if (auto v = UpdatePruefung::entpacke(paket, *arbeit->ziel)) return v;
        // Also removes the archive file: it never becomes part of the version.
        if (const QString f = arbeit->ziel->sichere(); !f.isEmpty())
            return UpdateVerwerfung{UpdateVerwerfung::Art::installation, f};
        arbeit->version = paket.manifest.version;
        return std::nullopt;
    };
    // A rejected update's staging folder is removed here, off the main thread too.
    auto arbeiter = [arbeit, pruefeUndEntpacke]() {
        const std::optional<UpdateVerwerfung> v = pruefeUndEntpacke();
        if (v) arbeit->verwirf();
        return v;
    };
    QFuture<std::optional<UpdateVerwerfung>> zukunft = QtConcurrent::run(std::move(arbeiter));
    const std::optional<UpdateVerwerfung> verwerfung = co_await zukunft;
    if (!self) co_return Ergebnis::fehler;
    if (verwerfung) {
        log().schreibe(verwerfung->logZeile());
        co_return Ergebnis::fehler;
    }
    arbeit->datei.reset();
    auto einbau = installer_.installiere(std::move(arbeit->ziel), arbeit->version);
    const bool installiert = co_await std::move(einbau);
    co_return installiert ? Ergebnis::gefunden : Ergebnis::fehler;
}

/*
 * Decides whether a downloaded archive may be installed, and unpacks it with a second check of
 * each file. The first step goes from the outside in: signature over the raw bytes, zip structure,
 * signature over the manifest, its platform and version, then the file list against the entries.
 * It returns either the opened archive together with its manifest or the first reason for refusal.
 * The second step takes that pair, so the contents are written from the same bytes that were
 * checked.
 */
#include "VokamiCore/Aktualisierung/UpdatePruefung.h"

#include "VokamiCore/Aktualisierung/UpdateSignatur.h"
#include "VokamiCore/Aktualisierung/Versionsvergleich.h"
#include "VokamiCore/Aktualisierung/Zeigbar.h"

#include <QHash>

namespace UpdatePruefung {

namespace {

// Caps for reading the two control entries into memory: 1048576 bytes for the manifest, 1024 for
// its signature.
constexpr qint64 manifestGrenze = 1024 * 1024;
constexpr qint64 signaturGrenze = 1024;

UpdateVerwerfung manifestFehler(const QString& grund) {
    return {UpdateVerwerfung::Art::manifest, grund};
}

} // namespace

std::variant<Paket, UpdateVerwerfung> pruefe(QByteArray zip, const QString& signaturBase64,
                                             const UpdateVertrauen& vertrauen,
                                             const Erwartung& erwartung) {
    // Runs before libzip sees the data, so bytes without a valid signature are never parsed as a
    // zip.
    if (!UpdateSignatur::gueltig(zip, signaturBase64, vertrauen.archiv))
        return UpdateVerwerfung{UpdateVerwerfung::Art::signatur, {}};
    auto archiv = UpdateArchiv::oeffne(std::move(zip));
    if (!archiv) return manifestFehler(QStringLiteral("kein lesbares Zip-Archiv"));

    QHash<QString, UpdateArchiv::Eintrag> eintraege;
    for (const auto& e : archiv->eintraege()) {
        // Entries are found by name later on. With two of the same name, the one checked and the
        // one unpacked could differ.
        if (eintraege.contains(e.name))
            return manifestFehler(QStringLiteral("Eintrag doppelt: ") + zeigbar(e.name));
        eintraege.insert(e.name, e);
    }
    const QString mName = QString::fromLatin1(manifestName);
    const QString sName = QString::fromLatin1(manifestSignaturName);
    if (!eintraege.contains(mName) || !eintraege.contains(sName))
        return manifestFehler(QStringLiteral("Manifest oder Signatur fehlt"));
    if (!eintraege[mName].regulaer || !eintraege[sName].regulaer)
        return manifestFehler(QStringLiteral("Manifest ist keine reguläre Datei"));
    const auto json = archiv->liesGanz(mName, manifestGrenze);
    const auto sig = archiv->liesGanz(sName, signaturGrenze);
    if (!json || !sig) return manifestFehler(QStringLiteral("Manifest unlesbar"));
    // The strict Base64 check refuses white space, so a line end after the signature is trimmed
    // first. The signature covers the JSON bytes exactly as stored, hence the check before
    // parsing.
    if (!UpdateSignatur::gueltig(*json, QString::fromLatin1(sig->trimmed()), vertrauen.release))
        return manifestFehler(QStringLiteral("Signatur ungültig oder fehlt"));

    QString grund;
    auto manifest = UpdateManifest::lies(*json, erwartung.dateiGrenze, grund);
    if (!manifest) return manifestFehler(grund);
    if (manifest->plattform != erwartung.plattform)
        return manifestFehler(QStringLiteral("Plattform ") + zeigbar(manifest->plattform));
    // The signed version decides: the unsigned announcement only starts the download.
    if (manifest->version != erwartung.angekuendigt)
        return manifestFehler(QStringLiteral("Version ") + zeigbar(manifest->version) +
                              QStringLiteral(" statt ") + zeigbar(erwartung.angekuendigt));
    // An equal version is announced correctly but still refused unless it is newer than the
    // running one, so a validly signed older release cannot be put back.
    if (!Versionsvergleich::istNeuer(manifest->version, erwartung.laufend))
        return manifestFehler(QStringLiteral("Version ") + manifest->version +
                              QStringLiteral(" nicht neuer als ") + zeigbar(erwartung.laufend));

    bool programmGelistet = false;
    for (const auto& datei : manifest->dateien) {
        // The two control entries are counted separately below, so listing one of them would upset
        // that count.
        if (datei.pfad == mName || datei.pfad == sName)
            return manifestFehler(QStringLiteral("reservierter Pfad gelistet"));
        const auto e = eintraege.constFind(datei.pfad);
        // The path is logged without zeigbar, since UpdateManifest::lies has already refused
        // control characters in it.
        if (e == eintraege.constEnd())
            return manifestFehler(QStringLiteral("Datei fehlt: ") + datei.pfad);
        if (!e->regulaer)
            return manifestFehler(QStringLiteral("keine reguläre Datei: ") + datei.pfad);
        // Compares only what the zip directory claims; entpacke counts the real bytes.
        if (e->groesse != datei.groesse)
            return manifestFehler(QStringLiteral("Größe falsch: ") + datei.pfad);
        if (datei.pfad == u"bin/vokami" && datei.modus == 0755) programmGelistet = true;
    }
    if (!programmGelistet)
        return manifestFehler(QStringLiteral("bin/vokami fehlt oder ist nicht ausführbar"));
    // Every other entry must be listed (the counts match only when nothing is extra).
    if (eintraege.size() != manifest->dateien.size() + 2) {
        for (const auto& e : archiv->eintraege()) {
            if (e.name == mName || e.name == sName) continue;
            bool gelistet = false;
            for (const auto& datei : manifest->dateien)
                gelistet = gelistet || datei.pfad == e.name;
            if (!gelistet)
                return manifestFehler(QStringLiteral("nicht gelistet: ") + zeigbar(e.name));
        }
    }
    return Paket{std::move(archiv), std::move(*manifest)};
}

// Stops at the first failure and returns its reason; nullopt means that each listed file passed.
// Files written before a failure are not removed here, so the staging folder must not be switched
// to then.
std::optional<UpdateVerwerfung> entpacke(Paket& paket, Bereitstellung& ziel) {
    for (const auto& datei : paket.manifest.dateien) {
        auto leser = paket.archiv->oeffneEintrag(datei.pfad);
        if (!leser) return manifestFehler(QStringLiteral("Datei unlesbar: ") + datei.pfad);
        // One byte over the size shows a lying directory without reading on.
        const auto g = ziel.schreibe(datei.pfad, *leser, datei.groesse + 1, datei.modus);
        // A negative byte count blames the archive entry; any other error text is reported as a
        // file system failure.
        if (!g.fehler.isEmpty()) {
            if (g.bytes < 0) return manifestFehler(QStringLiteral("Datei unlesbar: ") + datei.pfad);
            return UpdateVerwerfung{UpdateVerwerfung::Art::installation, g.fehler};
        }
        // For a listed size of 123 the limit above is 124, so an entry that is too long shows up
        // as a different count.
        if (g.bytes != datei.groesse)
            return manifestFehler(QStringLiteral("Größe falsch: ") + datei.pfad);
        if (g.sha256 != datei.sha256)
            return manifestFehler(QStringLiteral("SHA-256 falsch: ") + datei.pfad);
    }
    return std::nullopt;
}

} // namespace UpdatePruefung

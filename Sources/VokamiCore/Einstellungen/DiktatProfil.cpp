/*
 * Maps each dictation domain to one row of a constant table that holds its stored name, title key,
 * prompt line and terms. The accessors all go through eintrag, which uses the enum value as the
 * row index. Reading a stored name back searches alle() instead, so a new domain needs an enum
 * case, a table row at the same position and an entry in that list.
 */
#include "VokamiCore/Einstellungen/DiktatProfil.h"

#include "VokamiCore/Einstellungen/Rohwert.h"

namespace {

struct ProfilEintrag {
    const char16_t* rohwert;
    const char16_t* titelKey;
    const char16_t* promptZusatz;
    const char16_t* vokabular;
};

// In the order of DiktatProfil::Fall. The texts go verbatim into the clean-up prompt.
constexpr ProfilEintrag tabelle[] = {
    {u"Keins", u"profil.keins", u"", u""},
    {u"Medizin", u"profil.medizin",
     u"Domäne: medizinisches Diktat (Befund/Arztbrief). Behalte Fachbegriffe — Diagnosen, "
     u"Anatomie, Medikamente, Dosierungen, Laborwerte und übliche Abkürzungen (z.B. „Z.n.“, "
     u"„a.e.“, „i.v.“, „V.a.“) — EXAKT bei und korrigiere sie nicht weg. Schreibe "
     u"sachlich-klinisch in vollständigen Sätzen und behalte die übliche Befund-Struktur bei.",
     u"Anamnese, Diagnose, Befund, Sonographie, Auskultation, Palpation, intravenös, subkutan, "
     u"Z.n., a.e., V.a., Hypertonie, Tachykardie"},
    {u"Recht", u"profil.recht",
     u"Domäne: juristisches Diktat (Schriftsatz/Vermerk). Schreibe förmlich und präzise in "
     u"vollständigen Sätzen. Behalte juristische Fachbegriffe, Paragraphen und Aktenzeichen EXAKT "
     u"bei (z.B. „§ 433 BGB“, „Az.“, „i.S.v.“). Keine Umgangssprache, keine Füllwörter.",
     u"BGB, ZPO, StGB, HGB, Az., Schriftsatz, Kläger, Beklagter, Berufung, Klageschrift, "
     u"Tatbestand, Entscheidungsgründe"},
    {u"Entwickler", u"profil.entwickler",
     u"Domäne: technisches Diktat (Software-Entwicklung). Behalte englische Fachbegriffe, "
     u"Bibliotheks-/Tool-/API-Namen, CamelCase und Code-Bezeichner UNVERÄNDERT und „korrigiere“ "
     u"sie nicht ins Deutsche oder in andere Schreibweisen. Knapp und technisch.",
     u"Swift, Python, JavaScript, TypeScript, API, Endpoint, Repository, Commit, Pull Request, "
     u"Deployment, Docker, Kubernetes, Backend, Frontend"},
};

const ProfilEintrag& eintrag(DiktatProfil profil) {
    // The index is not checked: keins is 0 and entwickler is 3, the last row. Reordering the enum
    // without the table would silently give a domain another one's texts.
    return tabelle[static_cast<int>(DiktatProfil::Fall(profil))];
}

} // namespace

const QList<DiktatProfil>& DiktatProfil::alle() {
    static const QList<DiktatProfil> liste{keins, medizin, recht, entwickler};
    return liste;
}

std::optional<DiktatProfil> DiktatProfil::ausRohwert(const QString& rohwert) {
    // A domain left out of alle() could be stored through rohwert but not found again here.
    return Rohwert::finde(alle(), rohwert);
}

QString DiktatProfil::rohwert() const {
    // The raw value is what gets stored, so renaming one in the table makes existing settings
    // unreadable as a profile.
    return QString::fromUtf16(eintrag(*this).rohwert);
}

QString DiktatProfil::titelKey() const {
    return QString::fromUtf16(eintrag(*this).titelKey);
}

QString DiktatProfil::promptZusatz() const {
    return QString::fromUtf16(eintrag(*this).promptZusatz);
}

QString DiktatProfil::vokabular() const {
    return QString::fromUtf16(eintrag(*this).vokabular);
}

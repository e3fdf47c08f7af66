// Reference pictures of the settings pages, drawn in render mode in the settings window.
#include "SeitenFixture.h"
#include "Vokami/Malen/Renderlauf.h"

#include "Hilfen/BildVergleich.h"
#include "Vokami/Einstellungsfenster/HUDSeite.h"
#include "Vokami/Overlays/HUD/HUDVorschau.h"
#include "VokamiCore/Einstellungen/MCPServerKonfig.h"
#include "VokamiCore/Einstellungen/PfadAlias.h"

#include <QGraphicsOpacityEffect>
#include <QPainter>

namespace {

// Render mode is a process-wide switch, so it is turned on for each test and off again afterwards.
// The base fixture's constructor has already run by then, but the view is built later, on the
// first v(), and so with render mode on.
class SeitenBilder : public SeitenFixture {
protected:
    SeitenBilder() { Renderlauf::setzeAktiv(true); }
    ~SeitenBilder() override { Renderlauf::setzeAktiv(false); }

    // The window on page k, with the HUD preview frozen at one moment.
    QImage bild(Kategorie k) {
        v().waehle(k);
        // A fixed size, since layout and line breaks depend on it and the result is compared with
        // a stored picture.
        v().resize(900, 1100);
        v().show();
        // Lets pending layout and paint events run, so that the grab sees the finished page.
        QCoreApplication::processEvents();
        HUDVorschau* vorschau = nullptr;
        if (auto* hud = qobject_cast<HUDSeite*>(v().seite(k))) {
            vorschau = hud->vorschau();
            // Full transparency keeps the preview out of the grab but leaves its place in the
            // layout; hiding it could move the widgets around it. The widget owns the effect and
            // deletes it.
            vorschau->setGraphicsEffect(new QGraphicsOpacityEffect(vorschau));
            static_cast<QGraphicsOpacityEffect*>(vorschau->graphicsEffect())->setOpacity(0);
        }
        QImage b = v().grab().toImage();
        if (vorschau) {
            QPainter p(&b);
            p.translate(vorschau->mapTo(&v(), QPoint(0, 0)) * b.devicePixelRatio());
            HUDVorschau::male(p, QSizeF(vorschau->size()), vorschau->stil(), vorschau->farbe(),
                              vorschau->groesse(), 0.0);
        }
        return b;
    }

    void pruefe(Kategorie k, const QString& name) {
        const auto e = BildVergleich::pruefe(bild(k), name);
        EXPECT_TRUE(e.gleich) << e.meldung.toStdString();
    }

    // Fills the list pages with fixed entries and ids, so that each run draws the same content.
    // The model was built before these writes and shows them after lade().
    void fuelle() {
        einst().setze(Einst::verzeichnisAliase,
                      {{QUuid::fromString(QStringLiteral("{00000000-0000-0000-0000-000000000001}")),
                        QStringLiteral("Projekte"), QStringLiteral("~/Projekte")}});
        einst().setze(Einst::mcpServer,
                      {{QUuid::fromString(QStringLiteral("{00000000-0000-0000-0000-000000000002}")),
                        QStringLiteral("Notizen"), QStringLiteral("notes-mcp --stdio"), true}});
        einst().setze(Einst::vokabular, QStringLiteral("Kubernetes\nQCoro"));
        model.lade();
    }
};

TEST_F(SeitenBilder, JedeSeiteAufDeutsch) {
    // Must precede the first picture: pruefe() builds the view through v(), and that view is given
    // the account existing at that moment.
    angemeldet();
    fuelle();
    const std::pair<Kategorie, const char*> seiten[] = {
        {Kategorie::schreibstil, "einstellungen-seite-schreibstil"},
        {Kategorie::vokabular, "einstellungen-seite-vokabular"},
        {Kategorie::bausteine, "einstellungen-seite-bausteine"},
        {Kategorie::faehigkeiten, "einstellungen-seite-faehigkeiten"},
        {Kategorie::verzeichnisse, "einstellungen-seite-verzeichnisse"},
        {Kategorie::mcp, "einstellungen-seite-mcp"},
        {Kategorie::hud, "einstellungen-seite-hud"},
        {Kategorie::verhalten, "einstellungen-seite-verhalten"},
        {Kategorie::konto, "einstellungen-seite-konto"},
        {Kategorie::aktualisierung, "einstellungen-seite-aktualisierung"},
    };
    for (const auto& [k, name] : seiten) {
        SCOPED_TRACE(name);
        pruefe(k, QString::fromLatin1(name));
    }
}

TEST_F(SeitenBilder, VerhaltenAufJapanisch) {
    // Set before pruefe() builds the view, so that its texts are created in Japanese.
    Texte::setzeSprache(QStringLiteral("ja"));
    angemeldet();
    pruefe(Kategorie::verhalten, QStringLiteral("einstellungen-seite-verhalten-ja"));
    // The language is process-wide, so German is restored for later tests. A picture that differs
    // is a non-fatal failure, so this line is reached even then.
    Texte::setzeSprache(QStringLiteral("de"));
}

} // namespace

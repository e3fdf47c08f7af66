// Reference images of the status panel: idle and empty, recording with statistics and
// one result, and with two results and a hovered copy button.
#include "Hilfen/BildVergleich.h"
#include "Vokami/Panels/StatusPanelMaler.h"
#include "VokamiCore/Texte/Texte.h"

#include <QPainter>

#include <gtest/gtest.h>

namespace {

VerlaufEintrag panelEintrag(const QString& text) {
    VerlaufEintrag e;
    e.art = QStringLiteral("Diktat");
    e.text = text;
    return e;
}

QImage malePanel(const StatusPanelBild& bild, double jetzt = 100) {
    const double h = StatusPanelMaler::layout(bild).hoehe;
    QImage b(QSize(300, int(std::ceil(h))), QImage::Format_ARGB32_Premultiplied);
    b.fill(Qt::transparent);
    QPainter p(&b);
    StatusPanelMaler::male(p, bild, jetzt);
    return b;
}

struct Sprache {
    QString alt = Texte::sprache();
    explicit Sprache(const QString& neu) { Texte::setzeSprache(neu); }
    ~Sprache() { Texte::setzeSprache(alt); }
};

} // namespace

TEST(StatusPanelBilder, Zustaende) {
    const Sprache de(QStringLiteral("de"));
    StatusPanelBild leer;
    leer.diktatKuerzel = QStringLiteral("Linke Strg");
    leer.aktionKuerzel = QStringLiteral("Rechte Strg");
    leer.solide = true;

    StatusPanelBild aufnahme = leer;
    aufnahme.zustand = AppZustand::aufnehmend;
    aufnahme.dsgvo = false;
    aufnahme.werte = {12345, 5399, 1234, 321};
    aufnahme.zuletzt = {panelEintrag(QStringLiteral("Kurzer Satz."))};

    StatusPanelBild ergebnisse = leer;
    ergebnisse.glas = false;
    ergebnisse.werte = {250, 3599, 3, 12};
    ergebnisse.zuletzt = {
        panelEintrag(QStringLiteral("Dies ist ein deutlich längerer Satz, der gekürzt wird.")),
        panelEintrag(QStringLiteral("Termin morgen um 10 Uhr bestätigen"))};
    // The copy button of the newest result hovered long enough to have grown fully.
    ergebnisse.hoverVon(StatusPanelZiel::kopieren0).setze(true, 0);
    ergebnisse.hoverVon(StatusPanelZiel::zeileDiktat).setze(true, 0);

    StatusPanelBild fuss = leer;
    fuss.zustand = AppZustand::transkribierend;
    fuss.hoverVon(StatusPanelZiel::einstellungen).setze(true, 0);

    const std::pair<const char*, const StatusPanelBild*> faelle[] = {
        {"statuspanel-bereit", &leer},
        {"statuspanel-aufnahme", &aufnahme},
        {"statuspanel-ergebnisse", &ergebnisse},
        {"statuspanel-fusshover", &fuss},
    };
    for (const auto& [name, bild] : faelle) {
        SCOPED_TRACE(name);
        const auto v = BildVergleich::pruefe(malePanel(*bild), QString::fromLatin1(name));
        EXPECT_TRUE(v.gleich) << v.meldung.toStdString();
    }
}

// Halfway through the 0.12 s ease-out the hovered button has grown part of the way; the
// badge is there at once.
TEST(StatusPanelBilder, HoverBewegungIstEineFunktionDerZeit) {
    StatusPanelBild b;
    b.solide = true;
    b.hoverVon(StatusPanelZiel::beenden).setze(true, 10);
    const QImage anfang = malePanel(b, 10);
    const QImage mitte = malePanel(b, 10.06);
    const QImage ende = malePanel(b, 10.2);
    EXPECT_NE(anfang, mitte);
    EXPECT_NE(mitte, ende);
    EXPECT_EQ(ende, malePanel(b, 11));
    StatusPanelBild ruhig;
    ruhig.solide = true;
    EXPECT_NE(anfang, malePanel(ruhig, 10)); // the badge shows from the first frame
}

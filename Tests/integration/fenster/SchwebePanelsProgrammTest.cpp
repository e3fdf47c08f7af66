// The floating panels of the real program (history, achievements, cheat sheet), opened
// from the status panel's buttons and driven with real X input: a card shows its entry's
// line break as two lines, the history's copy button
// fills the clipboard and a word typed into its field reaches the vocabulary; the close
// buttons, Escape and the wheel work on the screen.
#include "EchtesProgramm.h"
#include "Hilfen/Warten.h"
#include "Hilfen/Xclip.h"
#include "Hilfen/Xdotool.h"
#include "Vokami/Panels/CheatSheetMaler.h"
#include "Vokami/Panels/ErfolgeMaler.h"
#include "Vokami/Panels/ErfolgeView.h"
#include "Vokami/Panels/GlasVerlaufMaler.h"
#include "Vokami/Panels/GlasVerlaufModel.h"
#include "Vokami/Panels/GlasVerlaufView.h"
#include "VokamiCore/Statistik/StatistikSpeicher.h"
#include "VokamiCore/Verlauf/VerlaufStore.h"

#include <QLineEdit>

namespace {

class SchwebePanels : public EchtesProgramm {
protected:
    static std::function<bool(const Fenster&)> panel(QSize groesse) {
        return [groesse](const Fenster& f) {
            return f.ohneFensterManager && f.geometrie.size() == groesse;
        };
    }

    // Opens a floating panel with a status-panel button and waits until its entrance is over.
    Fenster oeffne(StatusPanelZiel knopf, QSize groesse) {
        const Fenster status = oeffneStatusPanel();
        if (!status.id) return {};
        klickeImStatusPanel(status, knopf);
        if (HasFatalFailure()) return {};
        const Fenster f = warteAufFenster(panel(groesse));
        EXPECT_NE(f.id, 0u) << logText().toStdString();
        if (f.id) warteAufRuhe(f);
        return f;
    }
};

} // namespace

TEST_F(SchwebePanels, VerlaufErfolgeUndSpickzettelMitEchterEingabe) {
    VerlaufStore verlauf(vorlage);
    verlauf.hinzufuegen(QStringLiteral("Aktion"), QStringLiteral("Nordbahn\nDer Zug fährt"));
    const QUuid zweizeilig = verlauf.eintraege().first().id;
    verlauf.hinzufuegen(QStringLiteral("Diktat"), QStringLiteral("Treffen mit Zwergenland GmbH"));
    verlauf.warteAufSicherung();
    const QUuid neuester = verlauf.eintraege().first().id;
    starte();

    // History: copy, then learn a word through its field.
    const Fenster verlaufFenster = oeffne(StatusPanelZiel::verlauf, GlasVerlaufMaler::fenster);
    ASSERT_NE(verlaufFenster.id, 0u);
    EXPECT_TRUE(warteBisWeg(&istStatusPanel));
    GlasVerlaufModel model;
    StatistikSpeicher statistik(vorlage, StatistikSpeicher::Rolle::anzeige);
    GlasVerlaufView kopie(verlauf, model, statistik, vorlage);
    kopie.setzeSolide(true);
    kopie.resize(GlasVerlaufMaler::fenster);
    using Ziel = GlasVerlaufBild::Ziel;
    const auto karte = [&](VerlaufKarte::Knopf k) {
        return kopie.rechteck(Ziel{Ziel::Art::karte, neuester, k}).center();
    };
    // The older card shows its two lines as two lines of text on the screen.
    const QRectF knopf =
        kopie.rechteck(Ziel{Ziel::Art::karte, zweizeilig, VerlaufKarte::Knopf::lernen});
    const QRect ergebnis(8, int(knopf.bottom()) + 2, int(knopf.left()) - 12, 46);
    EXPECT_EQ(textZeilen(bild(verlaufFenster, ergebnis)), 2);

    ASSERT_NO_FATAL_FAILURE(klicke(verlaufFenster, karte(VerlaufKarte::Knopf::kopieren)));
    EXPECT_TRUE(warteBis([] { return Xclip::lies() == "Treffen mit Zwergenland GmbH"; }, frist))
        << Xclip::lies().toStdString();

    QImage vorher = bild(verlaufFenster);
    ASSERT_NO_FATAL_FAILURE(klicke(verlaufFenster, karte(VerlaufKarte::Knopf::lernen)));
    EXPECT_TRUE(warteAufAnderesBild(verlaufFenster, {}, vorher));
    kopie.tippe(Ziel{Ziel::Art::karte, neuester, VerlaufKarte::Knopf::lernen});
    ASSERT_NO_FATAL_FAILURE(klicke(verlaufFenster, &kopie, kopie.wortFeld(neuester)));
    ASSERT_TRUE(Xdotool::tippe(QStringLiteral("Zwergenland")));
    ASSERT_TRUE(Xdotool::taste({QStringLiteral("Return")}));
    EXPECT_TRUE(warteBis(
        [&] { return einstellung(QStringLiteral("vokabular")).toString().contains("Zwergenland"); },
        frist))
        << einstellung(QStringLiteral("vokabular")).toString().toStdString();

    // Escape anywhere hides it.
    ASSERT_TRUE(Xdotool::taste({QStringLiteral("Escape")}));
    EXPECT_TRUE(warteBisWeg(panel(GlasVerlaufMaler::fenster))) << logText().toStdString();

    // Achievements: the close button.
    const QSize erfolgeGroesse = ErfolgeMaler::fenster(false);
    const Fenster erfolge = oeffne(StatusPanelZiel::erfolge, erfolgeGroesse);
    ASSERT_NE(erfolge.id, 0u);
    ErfolgeView erfolgeKopie(statistik);
    erfolgeKopie.resize(erfolgeGroesse);
    const std::optional<QRectF> schliessen = erfolgeKopie.schliessenKnopf();
    ASSERT_TRUE(schliessen.has_value());
    ASSERT_NO_FATAL_FAILURE(klicke(erfolge, schliessen->center()));
    EXPECT_TRUE(warteBisWeg(panel(erfolgeGroesse))) << logText().toStdString();

    // Cheat sheet: the wheel scrolls its list, Escape hides it.
    const Fenster cheat = oeffne(StatusPanelZiel::cheat, CheatSheetMaler::fenster);
    ASSERT_NE(cheat.id, 0u);
    // The pointer rests on the list first, so only the wheel changes what it shows.
    const QPointF mitte = QRectF(QPointF(), QSizeF(CheatSheetMaler::fenster)).center();
    ASSERT_TRUE(Xdotool::bewege(cheat.geometrie.topLeft() + mitte.toPoint()));
    vorher = warteAufRuhe(cheat);
    ASSERT_NO_FATAL_FAILURE(klicke(cheat, mitte, 5));
    EXPECT_TRUE(warteAufAnderesBild(cheat, {}, vorher));
    ASSERT_TRUE(Xdotool::taste({QStringLiteral("Escape")}));
    EXPECT_TRUE(warteBisWeg(panel(CheatSheetMaler::fenster))) << logText().toStdString();

    beendeSauber();
}

// The history window offscreen: entry cards (labels, which buttons), learning a word,
// copying, inserting, clearing, and the controller's hand-off of a new result.
#include "Fakes/FakeKompositor.h"
#include "Vokami/Malen/Renderlauf.h"
#include "Vokami/Panels/GlasVerlaufController.h"
#include "Vokami/Panels/GlasVerlaufModel.h"
#include "Vokami/Panels/GlasVerlaufView.h"
#include "Vokami/Panels/SchwebePanel.h"
#include "Vokami/Panels/SchwebePanels.h"
#include "Vokami/Panels/VerlaufKarte.h"
#include "VokamiCore/Einstellungen/Einstellungen.h"
#include "VokamiCore/Einstellungen/Speicher.h"
#include "VokamiCore/Statistik/StatistikSpeicher.h"
#include "VokamiCore/Texte/Texte.h"
#include "VokamiCore/Verlauf/VerlaufStore.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLineEdit>
#include <QScopeGuard>

#include <gtest/gtest.h>

namespace {

using Knopf = VerlaufKarte::Knopf;
using VerlaufZiel = GlasVerlaufBild::Ziel;

// Builds an entry without any store. A nullopt for gesagt means that there is no raw text, which
// differs from a raw text equal to the result.
VerlaufEintrag verlaufEintrag(const char* art, const char* text, std::optional<QString> gesagt) {
    return VerlaufEintrag::neu(QString::fromUtf8(art), QString::fromUtf8(text), gesagt);
}

// A history window on storage in memory, with its callbacks recorded. The order of the members
// matters: speicher comes first because the store, the statistics and the view are built from it,
// and view comes last so that it is destroyed before what it refers to. The callbacks capture
// this, so a fixture has to stay where it was built.
struct VerlaufFenster {
    std::shared_ptr<Speicher> speicher = Speicher::imSpeicher();
    VerlaufStore verlauf{speicher};
    GlasVerlaufModel model;
    StatistikSpeicher statistik{speicher, StatistikSpeicher::Rolle::erfassend};
    GlasVerlaufView view{verlauf, model, statistik, speicher};
    QStringList eingefuegt;
    int gelernt = 0;
    VerlaufFenster() {
        view.onEinfuegen = [this](const QString& t) { eingefuegt << t; };
        view.onWortGelernt = [this] { ++gelernt; };
    }
    // Needs at least one entry, since first() must not be called on an empty list.
    QUuid neuestes() const { return verlauf.eintraege().first().id; }
    // Hands the view the target directly, so no test depends on where a button is painted.
    void tippe(Knopf k) { view.tippe(VerlaufZiel{VerlaufZiel::Art::karte, neuestes(), k}); }
};

} // namespace

TEST(VerlaufKarte, ArtUndKnoepfe) {
    // The language is global to the process. It is set before the table is built, because the
    // expected labels are read from the texts there, and put back after the loop.
    const QString alt = Texte::sprache();
    Texte::setzeSprache(QStringLiteral("de"));
    struct Fall {
        const char* art;
        QString label;
        QColor farbe;
    };
    // The kind is compared with its exact letters: "Aktion" is red with a translated label, while
    // "aktion" is treated like the unknown "Notiz", with its own name in capitals and the blue
    // colour.
    const Fall faelle[] = {
        {"Aktion", Texte::text(QStringLiteral("tasten.aktion")).toUpper(),
         QColor::fromRgbF(1.0f, 0.22f, 0.24f)},
        {"Diktat", Texte::text(QStringLiteral("tasten.diktat")).toUpper(),
         QColor::fromRgbF(0.2f, 0.62f, 1.0f)},
        {"Bearbeitung", Texte::text(QStringLiteral("verlauf.bearbeitung")).toUpper(),
         QColor::fromRgbF(0.2f, 0.62f, 1.0f)},
        {"Antwort", Texte::text(QStringLiteral("verlauf.antwort")).toUpper(),
         QColor::fromRgbF(0.2f, 0.62f, 1.0f)},
        {"aktion", QStringLiteral("AKTION"), QColor::fromRgbF(0.2f, 0.62f, 1.0f)},
        {"Notiz", QStringLiteral("NOTIZ"), QColor::fromRgbF(0.2f, 0.62f, 1.0f)},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.art);
        EXPECT_EQ(VerlaufKarte::artLabel(QString::fromLatin1(f.art)), f.label);
        EXPECT_EQ(VerlaufKarte::artFarbe(QString::fromLatin1(f.art)), f.farbe);
    }
    Texte::setzeSprache(alt);

    // The raw-text button only for a dictation whose raw text differs; the raw line for
    // any kind whose raw text differs.
    const auto gleich = verlaufEintrag("Diktat", "Hallo.", QStringLiteral("Hallo."));
    const auto diktat = verlaufEintrag("Diktat", "Hallo.", QStringLiteral("hallo äh"));
    const auto aktion = verlaufEintrag("Aktion", "Erledigt.", QStringLiteral("mach das"));
    const auto ohne = verlaufEintrag("Diktat", "Hallo.", std::nullopt);
    // Raw text equal to the result counts as nothing to show: neither the button nor the line
    // appears.
    EXPECT_FALSE(VerlaufKarte::hatRohtextKnopf(gleich));
    EXPECT_FALSE(VerlaufKarte::zeigtGesagt(gleich));
    EXPECT_TRUE(VerlaufKarte::hatRohtextKnopf(diktat));
    // An action has the raw line but not the button, so the two conditions must not be merged into
    // one.
    EXPECT_FALSE(VerlaufKarte::hatRohtextKnopf(aktion));
    EXPECT_TRUE(VerlaufKarte::zeigtGesagt(aktion));
    // The default state has no open word row; this layout is also the base for the height
    // comparison below.
    const auto l = VerlaufKarte::layout(ohne, {}, 400);
    EXPECT_FALSE(l.rohtext);
    EXPECT_FALSE(l.feld);
    EXPECT_TRUE(VerlaufKarte::layout(diktat, {}, 400).rohtext);
    // The word row adds to the card's height.
    EXPECT_GT(VerlaufKarte::layout(ohne, {true, false, {}}, 400).groesse.height(),
              l.groesse.height());
}

TEST(GlasVerlauf, WortLernen) {
    VerlaufFenster f;
    f.verlauf.hinzufuegen(QStringLiteral("Diktat"), QStringLiteral("Termin mit Kubernetes"));
    // The first press opens the word row and creates its input field.
    f.tippe(Knopf::lernen);
    QLineEdit* feld = f.view.wortFeld(f.neuestes());
    ASSERT_TRUE(feld);
    EXPECT_FALSE(f.view.bild().karte(f.neuestes()).gelernt);

    // Blank: the add button does nothing.
    feld->setText(QStringLiteral("   "));
    // setText does not emit textEdited, only typing does, so the test sends the signal itself to
    // let the view learn of the new text.
    emit feld->textEdited(feld->text());
    // This goes through the add button; the later words go through the return key, so both ways
    // are covered.
    f.tippe(Knopf::hinzufuegen);
    EXPECT_EQ(Einstellungen(f.speicher).lies(Einst::vokabular), QString());
    EXPECT_EQ(f.gelernt, 0);

    // Trimmed, stored, field cleared, confirmation, one learned word.
    feld->setText(QStringLiteral("  Kubernetes  "));
    emit feld->textEdited(feld->text());
    emit feld->returnPressed();
    EXPECT_EQ(Einstellungen(f.speicher).lies(Einst::vokabular), QStringLiteral("Kubernetes"));
    EXPECT_EQ(f.gelernt, 1);
    EXPECT_TRUE(f.view.bild().karte(f.neuestes()).gelernt);
    // An assertion, because the next line dereferences the field.
    ASSERT_TRUE(f.view.wortFeld(f.neuestes()));
    EXPECT_EQ(f.view.wortFeld(f.neuestes())->text(), QString());

    // The same word in other letters changes nothing and counts nothing.
    feld = f.view.wortFeld(f.neuestes());
    feld->setText(QStringLiteral("kubernetes"));
    emit feld->textEdited(feld->text());
    emit feld->returnPressed();
    EXPECT_EQ(Einstellungen(f.speicher).lies(Einst::vokabular), QStringLiteral("Kubernetes"));
    // The comparison with the stored words ignores case, and the callback fires only when the
    // vocabulary really changed.
    EXPECT_EQ(f.gelernt, 1);

    // A comma is stored as typed.
    feld->setText(QStringLiteral("Foo, Bar"));
    emit feld->textEdited(feld->text());
    emit feld->returnPressed();
    EXPECT_EQ(Einstellungen(f.speicher).lies(Einst::vokabular),
              QStringLiteral("Kubernetes, Foo, Bar"));
    // Counted once per input, not once per comma: "Foo, Bar" raises the count from 1 to 2 although
    // the list now reads as three words.
    EXPECT_EQ(f.gelernt, 2);

    // Pressing learn twice closes and reopens the row with the add button.
    f.tippe(Knopf::lernen);
    EXPECT_FALSE(f.view.wortFeld(f.neuestes()));
    f.tippe(Knopf::lernen);
    EXPECT_TRUE(f.view.wortFeld(f.neuestes()));
    // Reopening the row also drops the earlier confirmation.
    EXPECT_FALSE(f.view.bild().karte(f.neuestes()).gelernt);
}

TEST(GlasVerlauf, KopierenEinfuegenLeeren) {
    VerlaufFenster f;
    f.verlauf.hinzufuegen(QStringLiteral("Diktat"), QStringLiteral("Sauberer Text."),
                          QStringLiteral("sauberer text äh"));
    f.tippe(Knopf::kopieren);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("Sauberer Text."));
    // Copying only fills the clipboard and must not insert anything.
    EXPECT_TRUE(f.eingefuegt.isEmpty());
    // Both buttons end in onEinfuegen and differ only in the text they pass: first the raw text,
    // then the finished one.
    f.tippe(Knopf::rohtext);
    f.tippe(Knopf::einfuegen);
    EXPECT_EQ(f.eingefuegt,
              QStringList({QStringLiteral("sauberer text äh"), QStringLiteral("Sauberer Text.")}));

    // An empty rectangle means that the button is not offered. Checking that it is there
    // beforehand gives the empty result after clearing its meaning.
    EXPECT_FALSE(f.view.rechteck(VerlaufZiel{VerlaufZiel::Art::leeren, {}}).isEmpty());
    // A single tap empties the store; no second step follows.
    f.view.tippe(VerlaufZiel{VerlaufZiel::Art::leeren, {}});
    EXPECT_TRUE(f.verlauf.eintraege().isEmpty());
    // Empty: only the close button is left.
    EXPECT_TRUE(f.view.rechteck(VerlaufZiel{VerlaufZiel::Art::leeren, {}}).isEmpty());
    EXPECT_FALSE(f.view.rechteck(VerlaufZiel{VerlaufZiel::Art::schliessen, {}}).isEmpty());
}

TEST(GlasVerlauf, NeuesErgebnis) {
    auto speicher = Speicher::imSpeicher();
    VerlaufStore verlauf(speicher);
    GlasVerlaufController c(verlauf, speicher, std::make_shared<FakeKompositor>(false));

    // Into an empty store: no highlight, but shown.
    c.zeigeNeuesErgebnis(QStringLiteral("Ohne Eintrag"));
    EXPECT_FALSE(c.model().hervorID());
    // The counter goes up with each result shown, whether or not an entry is highlighted: 1 here,
    // 2 after the next call.
    EXPECT_EQ(c.model().anim(), 1);
    ASSERT_TRUE(c.fenster());
    EXPECT_TRUE(c.fenster()->isVisible());
    EXPECT_TRUE(c.ueberwacht());

    // The entry must be in the store before the controller is told of the result, or there is
    // nothing to highlight.
    verlauf.hinzufuegen(QStringLiteral("Aktion"), QStringLiteral("Zusammenfassung: drei Punkte"));
    c.zeigeNeuesErgebnis(QStringLiteral("Zusammenfassung: drei Punkte"));
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("Zusammenfassung: drei Punkte"));
    EXPECT_EQ(c.model().hervorID(), verlauf.eintraege().first().id);
    EXPECT_EQ(c.model().anim(), 2);
    // The view exists once a result has been shown; the assertion guards the dereferences below.
    ASSERT_TRUE(c.view());
    EXPECT_EQ(c.view()->bild().hervorID, verlauf.eintraege().first().id);

    // The view's callbacks read the controller's when they fire.
    QString eingefuegt;
    c.onEinfuegen = [&](const QString& t) { eingefuegt = t; };
    c.view()->tippe(
        VerlaufZiel{VerlaufZiel::Art::karte, verlauf.eintraege().first().id, Knopf::einfuegen});
    EXPECT_EQ(eingefuegt, QStringLiteral("Zusammenfassung: drei Punkte"));
    // Closing hides the window but keeps it, so the controller's pointer can still be asked for
    // its visibility.
    c.view()->onSchliessen();
    EXPECT_FALSE(c.fenster()->isVisible());
}

TEST(GlasVerlauf, GelernteWoerterZaehlen) {
    auto speicher = Speicher::imSpeicher();
    StatistikSpeicher statistik(speicher, StatistikSpeicher::Rolle::erfassend);
    for (int i = 1; i <= 9; ++i)
        EXPECT_FALSE(SchwebePanels::zaehleGelerntesWort(statistik));
    // The nine calls before return nothing; the tenth crosses the threshold and returns the
    // achievement.
    const auto erfolg = SchwebePanels::zaehleGelerntesWort(statistik);
    ASSERT_TRUE(erfolg);
    EXPECT_EQ(erfolg->id, QStringLiteral("spz_wortschatz"));
    EXPECT_EQ(speicher->ganzzahlObjekt(QStringLiteral("statVokGelernt")), 10);
    // Reached once only.
    EXPECT_FALSE(SchwebePanels::zaehleGelerntesWort(statistik));
    // The counter runs on past the threshold, from 10 to 11, while the achievement is not returned
    // again.
    EXPECT_EQ(speicher->ganzzahlObjekt(QStringLiteral("statVokGelernt")), 11);
}

TEST(GlasVerlauf, StillNurImRenderlauf) {
    // The mode's variable alone (as a normal run may inherit it) changes nothing; the
    // render run's flag gives the still, solid picture without header buttons.
    qputenv("VOKAMI_RENDER_GLASVERLAUF", "/tmp/x.png");
    // Variable and flag belong to the whole process and would leak into later tests. The guard
    // needs a name: an unnamed one would fire at the end of its own statement.
    const auto aufraeumen = qScopeGuard([] {
        qunsetenv("VOKAMI_RENDER_GLASVERLAUF");
        Renderlauf::setzeAktiv(false);
    });
    // The run with false comes while the variable is already set, which shows that the variable
    // alone has no effect.
    for (const bool render : {false, true}) {
        SCOPED_TRACE(render);
        // Set before the window is built, so the view finds the flag already during its
        // construction.
        Renderlauf::setzeAktiv(render);
        VerlaufFenster f;
        EXPECT_EQ(f.view.bild().solide, render);
        EXPECT_EQ(f.view.rechteck(VerlaufZiel{VerlaufZiel::Art::schliessen, {}}).isEmpty(), render);
    }
}

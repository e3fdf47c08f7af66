// The status panel: what it shows for the stores and state it is made with, what its
// switches write and report, and what its buttons hand to the host.
#include "Vokami/Panels/StatusPanelMaler.h"
#include "Vokami/Panels/StatusPanelView.h"
#include "VokamiCore/Einstellungen/Einstellungen.h"
#include "VokamiCore/Einstellungen/Speicher.h"
#include "VokamiCore/Grundlagen/Pfade.h"
#include "VokamiCore/Statistik/StatistikSpeicher.h"
#include "VokamiCore/Verlauf/VerlaufStore.h"

#include <QTest>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>

namespace {

using Ziel = StatusPanelZiel;

class StatusPanelTest : public ::testing::Test {
protected:
    std::unique_ptr<StatusPanelView> panel(AppZustand z = AppZustand::idle) {
        auto p =
            std::make_unique<StatusPanelView>(verlauf, statistik, z, QStringLiteral("Linke Strg"),
                                              QStringLiteral("Rechte Strg"), speicher);
        p->aufModus = [this](bool neu) {
            // Reported after the write: the host reads the stored mode.
            modi.push_back({neu, Einstellungen(speicher).lies(Einst::dsgvoModus)});
        };
        p->aufKopieren = [this](const QString& t) { kopiert.append(t); };
        return p;
    }

    std::shared_ptr<Speicher> speicher = Speicher::imSpeicher();
    VerlaufStore verlauf{speicher};
    StatistikSpeicher statistik{speicher, StatistikSpeicher::Rolle::erfassend};
    std::vector<std::pair<bool, bool>> modi;
    QStringList kopiert;
};

TEST_F(StatusPanelTest, SchalterSchreibenEinmalUndMeldenNachDemSchreiben) {
    auto p = panel();
    // Nothing stored: data protection and glass are on.
    EXPECT_TRUE(p->bild().dsgvo);
    EXPECT_TRUE(p->bild().glas);

    p->tippe(Ziel::dsgvo); // already lit
    p->tippe(Ziel::transparent);
    EXPECT_TRUE(modi.empty());
    EXPECT_FALSE(speicher->boolObjekt(QStringLiteral("dsgvoModus")).has_value());
    EXPECT_FALSE(speicher->boolObjekt(QStringLiteral("glasEffektAktiv")).has_value());

    p->tippe(Ziel::fast);
    ASSERT_EQ(modi.size(), 1u);
    EXPECT_EQ(modi[0], std::make_pair(false, false));
    EXPECT_FALSE(p->bild().dsgvo);
    p->tippe(Ziel::solide);
    EXPECT_EQ(speicher->boolObjekt(QStringLiteral("glasEffektAktiv")), std::optional<bool>(false));
    EXPECT_FALSE(p->bild().glas);
    EXPECT_EQ(modi.size(), 1u);

    // A panel made later starts from the stored values; a change elsewhere leaves an open
    // panel as it was.
    Einstellungen(speicher).setze(Einst::glasEffektAktiv, true);
    EXPECT_FALSE(p->bild().glas);
    auto neu = panel();
    EXPECT_FALSE(neu->bild().dsgvo);
    EXPECT_TRUE(neu->bild().glas);
}

TEST_F(StatusPanelTest, ZuletztZeigtHoechstensDieZweiNeuestenUndKopiertDenGanzenText) {
    struct Fall {
        int eintraege;
        int zeilen;
    };
    for (const Fall f : {Fall{0, 0}, Fall{1, 1}, Fall{50, 2}}) {
        SCOPED_TRACE(f.eintraege);
        verlauf.leeren();
        for (int i = 0; i < f.eintraege; ++i)
            verlauf.hinzufuegen(QStringLiteral("Diktat"), QStringLiteral("Eintrag %1").arg(i));
        auto p = panel();
        EXPECT_EQ(p->bild().zuletzt.size(), f.zeilen);
        EXPECT_EQ(p->rechteck(Ziel::kopieren0).isEmpty(), f.zeilen < 1);
        EXPECT_EQ(p->rechteck(Ziel::kopieren1).isEmpty(), f.zeilen < 2);
        if (f.zeilen == 2) {
            EXPECT_EQ(p->bild().zuletzt[0].text, QStringLiteral("Eintrag 49"));
        }
    }

    // The copy button hands over the entry's full text; the store trims on adding, so a
    // long text with inner line breaks is the case that shows the quote is not used.
    verlauf.leeren();
    const QString lang =
        QStringLiteral("Ein ziemlich langer Text,\nder weit über dreißig Zeichen geht.");
    verlauf.hinzufuegen(QStringLiteral("Aktion"), lang);
    auto p = panel();
    p->tippe(Ziel::kopieren0);
    p->tippe(Ziel::kopieren1); // no second row: nothing
    EXPECT_EQ(kopiert, QStringList{lang});
}

TEST_F(StatusPanelTest, FolgtDenStoresWaehrendEsOffenIst) {
    auto p = panel(AppZustand::aufnehmend);
    const int ohne = p->sizeHint().height();
    EXPECT_TRUE(StatusPanelMaler::layout(p->bild()).stats.isEmpty());
    statistik.erfasse(QStringLiteral("eins zwei drei"), 2.0);
    EXPECT_EQ(p->bild().werte.diktate, 1);
    EXPECT_FALSE(StatusPanelMaler::layout(p->bild()).stats.isEmpty());
    EXPECT_GT(p->sizeHint().height(), ohne);
    verlauf.hinzufuegen(QStringLiteral("Diktat"), QStringLiteral("neu"));
    ASSERT_EQ(p->bild().zuletzt.size(), 1);
    EXPECT_EQ(p->bild().zuletzt[0].text, QStringLiteral("neu"));
    // The state stays what it was at the opening.
    EXPECT_EQ(p->bild().zustand, AppZustand::aufnehmend);
}

// A change the store cannot write shows as a line under the head, in the open panel as
// soon as the writer reports it and in every panel made while it lasts; the next change
// that is saved takes it away.
TEST_F(StatusPanelTest, ZeigtWennDieEinstellungenNichtGespeichertSind) {
    // A file where the suite's folder should be: every write fails, as root too.
    QFile versperrt(Pfade::konfiguration() + QStringLiteral("/versperrt"));
    ASSERT_TRUE(Pfade::erzeugePrivatenOrdner(Pfade::konfiguration()));
    ASSERT_TRUE(versperrt.open(QIODevice::WriteOnly));
    versperrt.close();
    speicher = Speicher::oeffne(QStringLiteral("versperrt/einstellungen"));
    auto p = panel();
    EXPECT_TRUE(p->bild().schreibfehler.isEmpty());
    EXPECT_TRUE(StatusPanelMaler::layout(p->bild()).hinweise.isEmpty());
    const int ohne = p->sizeHint().height();

    p->tippe(Ziel::fast);
    ASSERT_TRUE(Speicher::warteAufSchreiber(60000));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !p->bild().schreibfehler.isEmpty(); }, 30000));
    EXPECT_TRUE(p->bild().schreibfehler.contains(QString::fromLocal8Bit(std::strerror(ENOTDIR))))
        << p->bild().schreibfehler.toStdString();
    EXPECT_FALSE(StatusPanelMaler::layout(p->bild()).hinweise.isEmpty());
    EXPECT_GT(p->sizeHint().height(), ohne);
    EXPECT_EQ(panel()->bild().schreibfehler, p->bild().schreibfehler);
    EXPECT_FALSE(Einstellungen(speicher).lies(Einst::dsgvoModus)) << "the change is kept in memory";

    ASSERT_TRUE(versperrt.remove());
    p->tippe(Ziel::solide);
    ASSERT_TRUE(Speicher::warteAufSchreiber(60000));
    EXPECT_TRUE(QTest::qWaitFor([&] { return p->bild().schreibfehler.isEmpty(); }, 30000));
    EXPECT_EQ(p->sizeHint().height(), ohne);
}

TEST_F(StatusPanelTest, KnoepfeRufenIhreAktionUndOhneHostNichts) {
    auto p = panel();
    QStringList gerufen;
    p->aufVerlauf = [&] { gerufen << "verlauf"; };
    p->aufErfolge = [&] { gerufen << "erfolge"; };
    p->aufCheat = [&] { gerufen << "cheat"; };
    p->aufEinstellungen = [&] { gerufen << "einstellungen"; };
    p->aufHandbuch = [&] { gerufen << "handbuch"; };
    p->aufEinrichtung = [&] { gerufen << "einrichtung"; };
    p->aufBeenden = [&] { gerufen << "beenden"; };
    for (Ziel z : {Ziel::verlauf, Ziel::erfolge, Ziel::cheat, Ziel::einstellungen, Ziel::handbuch,
                   Ziel::einrichtung, Ziel::beenden, Ziel::zeileDiktat})
        p->tippe(z);
    EXPECT_EQ(gerufen, (QStringList{"verlauf", "erfolge", "cheat", "einstellungen", "handbuch",
                                    "einrichtung", "beenden"}));

    // Made without a host: every button does nothing, and the panel draws.
    StatusPanelView frei(verlauf, statistik, AppZustand::idle, {}, {}, speicher);
    for (int i = 0; i < int(Ziel::anzahl); ++i)
        frei.tippe(Ziel(i));
    QImage bild(frei.sizeHint(), QImage::Format_ARGB32_Premultiplied);
    frei.render(&bild);
    EXPECT_FALSE(bild.isNull());
}

// The footer's seven buttons lie in one centred row, 16 apart; the two switches share
// their rows in halves.
TEST_F(StatusPanelTest, Layout) {
    const StatusPanelLayout l = StatusPanelMaler::layout(panel()->bild());
    const Ziel fuss[] = {Ziel::verlauf,  Ziel::erfolge,     Ziel::cheat,  Ziel::einstellungen,
                         Ziel::handbuch, Ziel::einrichtung, Ziel::beenden};
    EXPECT_DOUBLE_EQ(l.ziel(fuss[0]).left(), 46);
    for (std::size_t i = 0; i < std::size(fuss); ++i) {
        EXPECT_EQ(l.ziel(fuss[i]).size(), QSizeF(16, 16));
        EXPECT_DOUBLE_EQ(l.ziel(fuss[i]).left(), 46 + 32.0 * double(i));
    }
    EXPECT_DOUBLE_EQ(l.ziel(Ziel::dsgvo).width(), l.ziel(Ziel::fast).width());
    EXPECT_DOUBLE_EQ(l.ziel(Ziel::fast).right(), 288);
    EXPECT_DOUBLE_EQ(l.hoehe, l.footer.bottom());
}

} // namespace

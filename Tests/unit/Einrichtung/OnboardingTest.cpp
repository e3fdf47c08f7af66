// The readiness flags of the permission window: how the probes' findings read as flags,
// row actions and hints, and how the window shows them; the model's probing order.
#include "Fakes/FakeRechtepruefung.h"
#include "Vokami/Einrichtung/OnboardingView.h"
#include "Vokami/Einrichtung/RechtZeile.h"
#include "VokamiCore/Einrichtung/OnboardingModel.h"
#include "VokamiCore/Einrichtung/Rechtestand.h"
#include "VokamiCore/Texte/Texte.h"

#include <QTest>

#include <gtest/gtest.h>

namespace {

using Aktion = Rechtestand::Aktion;
using Hinweis = Rechtestand::Hinweis;
using Reihe = OnboardingView::Reihe;

// The state of the default source in the big table: present but muted, present and audible, or
// absent. The trace prints the number, so 0 is stumm, 1 is laut and 2 is keine.
enum class Quelle { stumm, laut, keine };

// Created first in a test, so the language is set before the view is built and before the expected
// texts are looked up.
struct Deutsch {
    Deutsch() { Texte::setzeSprache(QStringLiteral("de")); }
};

// The button a row shows, as the user reads it; "" for none.
QString knopf(const OnboardingView& view, Reihe reihe) {
    const QPushButton* k = view.zeile(reihe)->aktionsKnopf();
    // isVisibleTo() asks whether the button would show if the view did. The tests never show the
    // window, so isVisible() would be false for every button.
    return k->isVisibleTo(&view) ? k->text() : QString();
}

bool hinweis(const OnboardingView& view, Reihe reihe) {
    return view.zeile(reihe)->hinweisZeile()->isVisibleTo(&view);
}

} // namespace

// Session × XTEST × default source × accessibility switch, through the window.
TEST(Onboarding, TabelleDerBefunde) {
    Deutsch deutsch;
    // The test keeps its own share of the fake, so it can swap the findings while the model holds
    // on to the same object.
    auto pruefung = std::make_shared<FakeRechtepruefung>();
    OnboardingModel model(pruefung);
    // One model and one view serve all 2 × 2 × 3 × 2 = 24 combinations. Each probe therefore has
    // to clear what the previous combination left behind, not just set what is new.
    OnboardingView view(model, false);
    for (const bool wayland : {false, true})
        for (const bool xtest : {true, false})
            for (const Quelle quelle : {Quelle::laut, Quelle::stumm, Quelle::keine})
                for (const bool lesen : {true, false}) {
                    SCOPED_TRACE(::testing::Message()
                                 << "wayland " << wayland << " xtest " << xtest << " quelle "
                                 << int(quelle) << " lesen " << lesen);
                    // Starting from a complete set of findings means that only the facts changed
                    // below can cause a difference.
                    Systembefund b = FakeRechtepruefung::allesDa();
                    b.wayland = wayland;
                    b.xtest = xtest;
                    b.injektorLaeuft = xtest; // the typing worker needs XTEST
                    if (quelle == Quelle::keine) b.quelle.reset();
                    if (quelle == Quelle::stumm) b.quelle->stumm = true;
                    b.lesenAn = lesen;
                    pruefung->befund = b;
                    // The checks follow without running the event loop, so the fake's answer must
                    // have reached model and view when this call returns.
                    model.aktualisiere();

                    // The expected values are worked out from the raw facts instead of being read
                    // from Rechtestand. Typing needs an X session and XTEST, while screen and
                    // automation depend on the session alone.
                    const bool mikro = quelle == Quelle::laut;
                    const bool bedienung = !wayland && xtest;
                    const bool bildschirm = !wayland;
                    EXPECT_EQ(model.mikro(), mikro);
                    EXPECT_EQ(model.bedienung(), bedienung);
                    EXPECT_EQ(model.bildschirm(), bildschirm);
                    EXPECT_EQ(model.vollzugriff(), lesen);
                    EXPECT_EQ(model.automation(), !wayland);
                    // Reading other apps and automation don't count towards completeness. With
                    // X11, XTEST and an audible source but lesen false, the window already offers
                    // "onb.fertig" while the reading row still shows its switch-on button.
                    const bool alles = mikro && bedienung && bildschirm;
                    EXPECT_EQ(model.allesOK(), alles);

                    EXPECT_EQ(view.fertigKnopf()->text(),
                              Texte::text(alles ? "onb.fertig" : "onb.spaeter"));
                    EXPECT_EQ(view.fertigKnopf()->icon().isNull(), !alles);
                    EXPECT_EQ(view.sitzungsZeile()->isVisibleTo(&view), wayland);

                    // A muted source can be fixed by the button itself, a missing one only by way
                    // of the sound settings.
                    const QString mikroKnopf = quelle == Quelle::stumm ? Texte::text("onb.stummAus")
                                               : quelle == Quelle::keine
                                                   ? Texte::text("onb.toneinstellungen")
                                                   : QString();
                    EXPECT_EQ(knopf(view, Reihe::mikro), mikroKnopf);
                    // These rows have no button in any combination. Under Wayland a hint explains
                    // the gap; an X session without XTEST gets neither button nor hint.
                    EXPECT_EQ(knopf(view, Reihe::bedienung), QString());
                    EXPECT_EQ(knopf(view, Reihe::bildschirm), QString());
                    EXPECT_EQ(knopf(view, Reihe::vollzugriff),
                              lesen ? QString() : Texte::text("onb.einschalten"));
                    EXPECT_EQ(knopf(view, Reihe::automation), QString());
                    EXPECT_EQ(hinweis(view, Reihe::bedienung), wayland);
                    EXPECT_EQ(hinweis(view, Reihe::bildschirm), wayland);
                    EXPECT_EQ(hinweis(view, Reihe::mikro), false);
                }
}

// The facts around the microphone and the other rows that the big table holds fixed.
TEST(Onboarding, EinzelneBefunde) {
    struct Fall {
        const char* name;
        // A plain function pointer suffices because the lambdas below capture nothing. Each one
        // alters a fresh, complete set of findings.
        void (*aendere)(Systembefund&);
        bool mikro;
        Aktion aktion;
        Hinweis hinweis;
    };
    // The rows show which explanation wins. A missing sound server comes before everything else
    // and offers no button, even where a settings program exists. Unmuting needs no such program
    // and stays on offer without it. If only the source is missing, the program decides between
    // the settings button and the hint keinTonPanel. A source without any listed device is not
    // enough for the microphone either.
    const Fall faelle[] = {
        {"alles da", [](Systembefund&) {}, true, Aktion::keine, Hinweis::keiner},
        {"kein Server",
         [](Systembefund& b) {
             b.tonServer = false;
             b.quelle.reset();
             b.mikrofon.reset();
         },
         false, Aktion::keine, Hinweis::keinTonServer},
        {"Lautstärke null", [](Systembefund& b) { b.quelle->lautlos = true; }, false,
         Aktion::toneinstellungen, Hinweis::keiner},
        {"keine Geräte gelistet", [](Systembefund& b) { b.mikrofon.reset(); }, false,
         Aktion::toneinstellungen, Hinweis::keiner},
        {"stumm ohne Einstellungsprogramm",
         [](Systembefund& b) {
             b.quelle->stumm = true;
             b.toneinstellungen = false;
         },
         false, Aktion::stummAus, Hinweis::keiner},
        {"kein Server, kein Einstellungsprogramm",
         [](Systembefund& b) {
             b.tonServer = false;
             b.quelle.reset();
             b.toneinstellungen = false;
         },
         false, Aktion::keine, Hinweis::keinTonServer},
        {"Server ohne Quelle, kein Einstellungsprogramm",
         [](Systembefund& b) {
             b.quelle.reset();
             b.toneinstellungen = false;
         },
         false, Aktion::keine, Hinweis::keinTonPanel},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        Systembefund b = FakeRechtepruefung::allesDa();
        f.aendere(b);
        const Rechtestand s = Rechtestand::aus(b);
        EXPECT_EQ(s.mikro.ok, f.mikro);
        EXPECT_EQ(s.mikro.aktion, f.aktion);
        EXPECT_EQ(s.mikro.hinweis, f.hinweis);
    }

    // The device name arrives unchanged, angle brackets included. Whoever displays it has to treat
    // it as plain text, or "<Mikro>" could be taken for markup.
    Systembefund b = FakeRechtepruefung::allesDa();
    b.mikrofon = QStringLiteral("USB <Mikro>");
    EXPECT_EQ(Rechtestand::aus(b).mikro.detail, QStringLiteral("USB <Mikro>"));
    b.injektorLaeuft = false;
    EXPECT_FALSE(Rechtestand::aus(b).bedienung.ok) << "typing worker not running";
    // Restored before every further change, so that the stopped typing worker can't be what makes
    // the next check fail.
    b = FakeRechtepruefung::allesDa();
    b.xinput21 = false;
    EXPECT_FALSE(Rechtestand::aus(b).bedienung.ok) << "XInput 2.0 only";
    b = FakeRechtepruefung::allesDa();
    // Without an X display all three rows that build on it fall together.
    b.x11 = false;
    const Rechtestand ohneX = Rechtestand::aus(b);
    EXPECT_FALSE(ohneX.bedienung.ok || ohneX.bildschirm.ok || ohneX.automation.ok);

    // Reading other apps: the switch as read × whether this run switched it on or failed to.
    struct Lesefall {
        std::optional<bool> an; // none: the bus did not answer
        bool eingeschaltet, gescheitert;
        bool ok;
        Hinweis hinweis;
    };
    // An unanswered bus outranks a failed switch-on, and a failure outranks the restart hint. The
    // restart hint also appears when the switch is simply off, while a switch found on gets it
    // only if this run turned it on.
    const Lesefall lesefaelle[] = {
        {true, false, false, true, Hinweis::keiner},
        {true, true, false, true, Hinweis::neustartNoetig},
        {false, false, false, false, Hinweis::neustartNoetig},
        {false, false, true, false, Hinweis::lesenGescheitert},
        {std::nullopt, false, false, false, Hinweis::keinLesebus},
        {std::nullopt, false, true, false, Hinweis::keinLesebus},
    };
    for (const Lesefall& f : lesefaelle) {
        SCOPED_TRACE(::testing::Message() << "an " << (f.an ? int(*f.an) : -1) << " eingeschaltet "
                                          << f.eingeschaltet << " gescheitert " << f.gescheitert);
        b = FakeRechtepruefung::allesDa();
        b.lesenAn = f.an;
        const Rechtestand s = Rechtestand::aus(b, f.eingeschaltet, f.gescheitert);
        EXPECT_EQ(s.vollzugriff.ok, f.ok);
        // Every row that is not ok offers the switch, even when the bus did not answer.
        EXPECT_EQ(s.vollzugriff.aktion, f.ok ? Aktion::keine : Aktion::lesenEinschalten);
        EXPECT_EQ(s.vollzugriff.hinweis, f.hinweis);
    }
}

TEST(Onboarding, NeuesModellIstLeerUndPrueftNichtVonSelbst) {
    Deutsch deutsch;
    auto pruefung = std::make_shared<FakeRechtepruefung>();
    OnboardingModel model(pruefung);
    OnboardingView view(model, false);
    // Rendering into a pixmap forces layout and painting without showing the window; neither may
    // start a probe.
    view.grab();
    EXPECT_EQ(pruefung->pruefungen, 0);
    EXPECT_FALSE(model.mikro() || model.bedienung() || model.bildschirm() || model.vollzugriff() ||
                 model.automation());
    EXPECT_EQ(view.fertigKnopf()->text(), Texte::text("onb.spaeter"));
    int fertig = 0;
    view.onFertig = [&] { ++fertig; };
    view.fertigKnopf()->click();
    EXPECT_EQ(fertig, 1) << "finishing with nothing available still finishes";
}

// Only the newest probe's answer counts, whatever order the answers come in.
TEST(Onboarding, SpaeteAntwortUeberschreibtNichts) {
    auto pruefung = std::make_shared<FakeRechtepruefung>();
    // The fake now keeps each probe open in offen, oldest first, so the test chooses the order of
    // the answers.
    pruefung->zurueckhalten = true;
    OnboardingModel model(pruefung);
    int geaendert = 0;
    QObject::connect(&model, &OnboardingModel::geaendert, [&] { ++geaendert; });
    model.aktualisiere();
    model.aktualisiere();
    ASSERT_EQ(pruefung->offen.size(), 2u);
    EXPECT_TRUE(model.prueft());
    Systembefund neu = FakeRechtepruefung::allesDa();
    // Answers the second, newer probe first. The change is awaited through the event loop, as it
    // need not arrive within this call.
    pruefung->offen[1].erfuelle(neu);
    ASSERT_TRUE(QTest::qWaitFor([&] { return geaendert == 1; }, 2000));
    EXPECT_TRUE(model.allesOK());
    // The overtaken probe answers last, with blank findings instead of complete ones. Taking them
    // over would wipe out the newer result.
    pruefung->offen[0].erfuelle(Systembefund{});
    // Without waiting until no probe is in progress, the checks below could pass simply because
    // the late answer had not been handled yet.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !model.prueft(); }, 2000));
    EXPECT_EQ(geaendert, 1);
    EXPECT_TRUE(model.allesOK());
}

// Each row action does its one thing, then probes again, so the row shows the outcome.
TEST(Onboarding, AktionenPruefenDanach) {
    Deutsch deutsch;
    auto pruefung = std::make_shared<FakeRechtepruefung>();
    pruefung->befund = FakeRechtepruefung::allesDa();
    pruefung->befund.quelle->stumm = true;
    pruefung->befund.lesenAn = false;
    OnboardingModel model(pruefung);
    OnboardingView view(model, false);
    // Unlike the clicks below, this first probe has to be started by hand; until then the rows
    // know nothing of the muted source.
    model.aktualisiere();
    ASSERT_EQ(knopf(view, Reihe::mikro), Texte::text("onb.stummAus"));

    // The test doesn't call aktualisiere() after this click, so the flag can only turn true if the
    // action itself led to a new probe.
    view.zeile(Reihe::mikro)->aktionsKnopf()->click();
    EXPECT_EQ(pruefung->stummAufgehoben, 1);
    EXPECT_TRUE(model.mikro());
    EXPECT_EQ(knopf(view, Reihe::mikro), QString());

    view.zeile(Reihe::vollzugriff)->aktionsKnopf()->click();
    EXPECT_EQ(pruefung->lesenEingeschaltet, 1);
    EXPECT_TRUE(model.vollzugriff());
    // The switch now reads as on, but the model remembers that this run turned it on, which is the
    // case that asks for a restart.
    EXPECT_TRUE(hinweis(view, Reihe::vollzugriff)) << "running apps may need a restart";

    // With the source gone, the same button changes from unmuting to opening the sound settings.
    // The test altered the facts behind the model's back and has to probe again itself.
    pruefung->befund.quelle.reset();
    model.aktualisiere();
    // Counted relative to this point, so earlier probes don't matter and exactly one more is
    // allowed.
    const int vorher = pruefung->pruefungen;
    view.zeile(Reihe::mikro)->aktionsKnopf()->click();
    EXPECT_EQ(pruefung->toneinstellungenGeoeffnet, 1);
    EXPECT_EQ(pruefung->pruefungen, vorher + 1);

    const int davor = pruefung->pruefungen;
    view.aktualisierenKnopf()->click();
    EXPECT_EQ(pruefung->pruefungen, davor + 1);
}

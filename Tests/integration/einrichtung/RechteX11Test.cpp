// The readiness probes against private X servers: with and without XTEST, and a Wayland
// session, which no X server can make ready.
#include "Fakes/FakeInjektor.h"
#include "Fakes/FakeMikrofone.h"
#include "Hilfen/XvfbSitzung.h"
#include "Plattform/Einrichtung/LinuxRechtepruefung.h"
#include "Plattform/X11/X11Faehigkeiten.h"
#include "Vokami/Einrichtung/OnboardingView.h"
#include "Vokami/Einrichtung/RechtZeile.h"
#include "VokamiCore/Einrichtung/OnboardingModel.h"
#include "VokamiCore/Texte/Texte.h"

#include <QTest>

#include <gtest/gtest.h>

namespace {

// Runs the X11 capability check, and the onboarding model on top of it, against servers started by
// the tests that differ in XTEST, window manager and session type. One helper ties a probe to a
// given display with a fake injector and fake microphones, the other runs a single refresh and
// waits for its answer. The injector is passed by address, so each test declares it before the
// models.
std::shared_ptr<LinuxRechtepruefung> pruefungFuer(const XvfbSitzung& x, const Injektor& injektor) {
    LinuxRechtepruefung::Dienste d;
    d.injektor = &injektor;
    d.mikrofone = std::make_unique<FakeMikrofone>();
    d.display = x.display().toLatin1();
    return std::make_shared<LinuxRechtepruefung>(std::move(d));
}

// Connects before the refresh, so that an early answer is counted too. Returns false if no change
// signal arrives within five seconds.
bool warteAufAntwort(OnboardingModel& model) {
    int antworten = 0;
    const auto verbindung =
        QObject::connect(&model, &OnboardingModel::geaendert, [&] { ++antworten; });
    model.aktualisiere();
    const bool ok = QTest::qWaitFor([&] { return antworten > 0; }, 5000);
    // The lambda writes to a local counter, so a later signal would touch a dead variable if the
    // connection stayed.
    QObject::disconnect(verbindung);
    return ok;
}

} // namespace

TEST(RechteX11, XtestEntscheidetUeberTastenUndTippen) {
    XvfbSitzung mit({.setzeDisplay = false});
    // The server option "-extension" followed by a name turns that extension off; the rest of the
    // set-up matches the first server.
    XvfbSitzung ohne({.setzeDisplay = false, .zusatz = {"-extension", "XTEST"}});
    ASSERT_TRUE(mit.laeuft());
    ASSERT_TRUE(ohne.laeuft());

    const X11Faehigkeiten a = X11Faehigkeiten::pruefe(mit.display().toLatin1());
    EXPECT_TRUE(a.verbunden);
    EXPECT_TRUE(a.xinput21);
    EXPECT_TRUE(a.xtest);
    EXPECT_FALSE(a.aktivesFenster) << "no window manager runs";
    const X11Faehigkeiten b = X11Faehigkeiten::pruefe(ohne.display().toLatin1());
    EXPECT_TRUE(b.verbunden);
    EXPECT_TRUE(b.xinput21);
    EXPECT_FALSE(b.xtest);
    // A display that cannot be reached comes back as a result with verbunden false.
    EXPECT_FALSE(X11Faehigkeiten::pruefe(":4711").verbunden);

    // Both models share this injector, so the different bedienung() results below come from the
    // servers and not from the injector.
    FakeInjektor injektor;
    OnboardingModel modelMit(pruefungFuer(mit, injektor));
    OnboardingModel modelOhne(pruefungFuer(ohne, injektor));
    ASSERT_TRUE(warteAufAntwort(modelMit));
    ASSERT_TRUE(warteAufAntwort(modelOhne));
    EXPECT_TRUE(modelMit.bedienung());
    EXPECT_FALSE(modelOhne.bedienung());
}

TEST(RechteX11, FenstermanagerMeldetDasAktiveFenster) {
    XvfbSitzung x({.fensterManager = true, .setzeDisplay = false});
    ASSERT_TRUE(x.laeuft());
    EXPECT_TRUE(X11Faehigkeiten::pruefe(x.display().toLatin1()).aktivesFenster);
    FakeInjektor injektor;
    OnboardingModel model(pruefungFuer(x, injektor));
    ASSERT_TRUE(warteAufAntwort(model));
    EXPECT_TRUE(model.automation());
}

TEST(RechteX11, WaylandWirdEhrlichGemeldet) {
    Texte::setzeSprache(QStringLiteral("de"));
    XvfbSitzung x({.fensterManager = true, .setzeDisplay = false});
    ASSERT_TRUE(x.laeuft());
    const QByteArray alt = qgetenv("XDG_SESSION_TYPE");
    // The variable holds for the whole process, so it is set only around building the model and
    // its one refresh.
    qputenv("XDG_SESSION_TYPE", "wayland");
    FakeInjektor injektor;
    OnboardingModel model(pruefungFuer(x, injektor));
    OnboardingView view(model, false);
    const bool beantwortet = warteAufAntwort(model);
    qputenv("XDG_SESSION_TYPE", alt);
    // Checked only after the variable is restored: a failing ASSERT leaves the test at once and
    // would carry "wayland" into the tests that follow.
    ASSERT_TRUE(beantwortet);
    EXPECT_TRUE(view.sitzungsZeile()->isVisibleTo(&view));
    EXPECT_EQ(view.sitzungsZeile()->text(), Texte::text("onb.wayland"));
    // The server is set up as in the window manager test above, where automation() is true, so
    // here the session type alone makes it false.
    EXPECT_FALSE(model.bedienung());
    EXPECT_FALSE(model.bildschirm());
    EXPECT_FALSE(model.automation());
    using Reihe = OnboardingView::Reihe;
    EXPECT_EQ(view.zeile(Reihe::bedienung)->hinweisZeile()->text(),
              Texte::text("onb.bedienung.wayland"));
    EXPECT_TRUE(view.zeile(Reihe::bedienung)->hinweisZeile()->isVisibleTo(&view));
    EXPECT_EQ(view.zeile(Reihe::bildschirm)->hinweisZeile()->text(),
              Texte::text("onb.nichtUnterWayland"));
    EXPECT_EQ(view.fertigKnopf()->text(), Texte::text("onb.spaeter"));
}

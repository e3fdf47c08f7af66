// The microphone row against a private PulseAudio: a muted default source offers
// "Unmute", which unmutes it for real; without a sound server the row reads as not
// available within the probe's deadline while the window is on screen at once.
#include "Hilfen/PulseSitzung.h"
#include "Plattform/Einrichtung/LinuxRechtepruefung.h"
#include "Vokami/Einrichtung/OnboardingView.h"
#include "Vokami/Einrichtung/RechtZeile.h"
#include "VokamiCore/Einrichtung/OnboardingModel.h"
#include "VokamiCore/Texte/Texte.h"

#include <QTest>

#include <gtest/gtest.h>

namespace {

using Reihe = OnboardingView::Reihe;

std::shared_ptr<LinuxRechtepruefung> pruefung() {
    return std::make_shared<LinuxRechtepruefung>(LinuxRechtepruefung::Dienste{});
}

} // namespace

TEST(RechtePulse, StummesMikrofonWirdEingeschaltet) {
    Texte::setzeSprache(QStringLiteral("de"));
    PulseSitzung pulse;
    ASSERT_TRUE(pulse.laeuft());
    bool ok = false;
    pulse.pactl({QStringLiteral("set-source-mute"), QStringLiteral("mic"), QStringLiteral("1")},
                &ok);
    ASSERT_TRUE(ok);

    OnboardingModel model(pruefung());
    OnboardingView view(model, false);
    RechtZeile* mikro = view.zeile(Reihe::mikro);
    model.aktualisiere();
    ASSERT_TRUE(QTest::qWaitFor([&] { return mikro->aktionsKnopf()->isVisibleTo(&view); }, 5000));
    EXPECT_FALSE(model.mikro());
    EXPECT_EQ(mikro->aktionsKnopf()->text(), Texte::text("onb.stummAus"));
    EXPECT_FALSE(mikro->detailZeile()->text().isEmpty()) << "the device is named";

    mikro->aktionsKnopf()->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return model.mikro(); }, 5000));
    EXPECT_FALSE(mikro->aktionsKnopf()->isVisibleTo(&view));
    const QString stumm = pulse.pactl({QStringLiteral("get-source-mute"), QStringLiteral("mic")});
    EXPECT_TRUE(stumm.contains(QStringLiteral("no"))) << stumm.toStdString();

    // A source at zero volume is not a working microphone either.
    pulse.pactl({QStringLiteral("set-source-volume"), QStringLiteral("mic"), QStringLiteral("0")});
    model.aktualisiere();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !model.mikro(); }, 5000));
}

TEST(RechtePulse, OhneSoundserverSofortSichtbarUndBaldNichtVerfuegbar) {
    Texte::setzeSprache(QStringLiteral("de"));
    const QByteArray alt = qgetenv("PULSE_SERVER");
    qputenv("PULSE_SERVER", "unix:/nonexistent/vokami-kein-pulse");
    OnboardingModel model(pruefung());
    OnboardingView view(model, false);
    view.show();
    EXPECT_TRUE(view.isVisible());
    model.aktualisiere();
    EXPECT_TRUE(model.prueft());
    // The probe's deadline is one second; the wait allows for a loaded machine.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !model.prueft(); }, 5000));
    EXPECT_FALSE(model.mikro());
    EXPECT_TRUE(view.zeile(Reihe::mikro)->aktionsKnopf()->isVisibleTo(&view) ||
                view.zeile(Reihe::mikro)->hinweisZeile()->isVisibleTo(&view));
    qputenv("PULSE_SERVER", alt);
}

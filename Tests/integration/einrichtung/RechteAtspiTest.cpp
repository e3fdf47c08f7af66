// The reading row on a private accessibility bus: with the switch off it offers
// "Enable", which switches it on for the whole session (read back over D-Bus).
#include "Plattform/Atspi/AtspiBarrierefreiheit.h"
#include "Plattform/Einrichtung/LinuxRechtepruefung.h"
#include "Vokami/Einrichtung/OnboardingView.h"
#include "Vokami/Einrichtung/RechtZeile.h"
#include "VokamiCore/Einrichtung/OnboardingModel.h"
#include "VokamiCore/Texte/Texte.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Turns on the session's accessibility switch through the button in the onboarding row, then reads
// it back with a separate D-Bus call instead of relying on the model alone. Get and Set share one
// message, whose first two arguments are the interface and the property; Set appends the value.
// The test forces the switch off, lets the model probe it, clicks, and waits each time for the
// model to catch up.
QDBusMessage status(const QString& methode) {
    QDBusMessage m = QDBusMessage::createMethodCall(
        QStringLiteral("org.a11y.Bus"), QStringLiteral("/org/a11y/bus"),
        QStringLiteral("org.freedesktop.DBus.Properties"), methode);
    m << QStringLiteral("org.a11y.Status") << QStringLiteral("IsEnabled");
    return m;
}

// An empty result means the call failed, which differs from "off": comparing it with false fails,
// so a missing service cannot pass as a switch that is off.
std::optional<bool> schalter() {
    const QDBusMessage antwort = QDBusConnection::sessionBus().call(status(QStringLiteral("Get")));
    if (antwort.type() != QDBusMessage::ReplyMessage || antwort.arguments().isEmpty())
        return std::nullopt;
    return antwort.arguments().front().value<QDBusVariant>().variant().toBool();
}

bool setzeSchalter(bool an) {
    QDBusMessage m = status(QStringLiteral("Set"));
    // The Set method of the D-Bus properties interface takes a variant as its third argument; a
    // bare bool would give the message a different signature.
    m << QVariant::fromValue(QDBusVariant(an));
    return QDBusConnection::sessionBus().call(m).type() == QDBusMessage::ReplyMessage;
}

} // namespace

TEST(RechteAtspi, EinschaltenSchaltetDenSchalterEin) {
    Texte::setzeSprache(QStringLiteral("de"));
    ASSERT_TRUE(setzeSchalter(false));
    ASSERT_EQ(schalter(), false);

    AtspiBarrierefreiheit ax;
    LinuxRechtepruefung::Dienste d;
    // The probe gets a plain pointer, so ax is declared before the model that owns the probe.
    d.ax = &ax;
    OnboardingModel model(std::make_shared<LinuxRechtepruefung>(std::move(d)));
    OnboardingView view(model, false);
    RechtZeile* lesen = view.zeile(OnboardingView::Reihe::vollzugriff);
    int antworten = 0;
    QObject::connect(&model, &OnboardingModel::geaendert, [&] { ++antworten; });
    model.aktualisiere();
    // A false vollzugriff() alone could also mean that no answer has come yet, so the test waits
    // for the change signal first.
    ASSERT_TRUE(QTest::qWaitFor([&] { return antworten > 0; }, 5000));
    EXPECT_FALSE(model.vollzugriff());
    ASSERT_TRUE(lesen->aktionsKnopf()->isVisibleTo(&view));
    EXPECT_EQ(lesen->aktionsKnopf()->text(), Texte::text("onb.einschalten"));

    lesen->aktionsKnopf()->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return model.vollzugriff(); }, 5000));
    EXPECT_EQ(schalter(), true);
    EXPECT_FALSE(lesen->aktionsKnopf()->isVisibleTo(&view));
    EXPECT_TRUE(lesen->hinweisZeile()->isVisibleTo(&view)) << "running apps may need a restart";
}

/*
 * Checks that an updater that is switched off names its reason and does no work. Each case
 * combines present or missing keys with a reason from the fake installation. The updater must then
 * report an error without asking for the server address or preparing the installation.
 */
#include "VokamiCore/Aktualisierung/Updater.h"
#include "VokamiCore/Texte/Lokalisierung.h"

#include "Fakes/FakeInstallation.h"
#include "Fakes/SofortPlaner.h"
#include "Hilfen/Aufgaben.h"

#include <gtest/gtest.h>

namespace {

TEST(UpdaterAus, GrundUndKeineArbeit) {
    struct Fall {
        bool schluessel;
        std::optional<UpdateAus> installation;
        std::optional<UpdateAus> erwartet;
    };
    // Missing keys are reported first: the second case also has the root reason, yet
    // keineSchluessel is expected.
    const Fall faelle[] = {
        {false, std::nullopt, UpdateAus::keineSchluessel},
        {false, UpdateAus::root, UpdateAus::keineSchluessel},
        {true, UpdateAus::keineInstallation, UpdateAus::keineInstallation},
        {true, UpdateAus::rechte, UpdateAus::rechte},
        {true, UpdateAus::root, UpdateAus::root},
    };
    SofortPlaner planer;
    for (const auto& f : faelle) {
        auto fake = std::make_unique<FakeInstallation>();
        fake->grund = f.installation;
        // Ownership moves into the updater below, so this plain pointer is valid only while u
        // lives.
        FakeInstallation* inst = fake.get();
        UpdaterDienste d;
        if (f.schluessel) d.vertrauen = UpdateVertrauen{QByteArray(32, 'a'), QByteArray(32, 'b')};
        d.installation = std::move(fake);
        bool basisGefragt = false;
        d.basis = [&basisGefragt] {
            basisGefragt = true;
            return QUrl(QStringLiteral("http://127.0.0.1:9"));
        };
        d.planer = &planer;
        d.version = QStringLiteral("1.0.0");
        Updater u(std::move(d));
        EXPECT_EQ(u.ausGrund(), f.erwartet);
        EXPECT_EQ(ergebnis(u.pruefeUndAktualisiere()), Updater::Ergebnis::fehler);
        EXPECT_FALSE(basisGefragt);
        EXPECT_EQ(inst->bereitet, 0);
        // The page shows a translated reason for every case.
        const QString key = UpdateAusText::textKey(*f.erwartet);
        // A lookup that returns the key itself means that the language has no text for it.
        for (const char* sprache : {"de", "en", "fr", "es", "ja", "zh"})
            EXPECT_NE(Lokalisierung::text(key, QString::fromLatin1(sprache)), key) << sprache;
    }
}

} // namespace

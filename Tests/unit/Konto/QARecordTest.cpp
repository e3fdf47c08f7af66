#include "VokamiCore/Konto/QARecord.h"

#include "VokamiCore/Einstellungen/Einstellungen.h"
#include "VokamiCore/Einstellungen/Speicher.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

TEST(QARecord, LeererRecordHatAlleSchluesselSortiertUndTypisiert) {
    const QByteArray json = QARecord().jsonDaten();
    EXPECT_EQ(json, QByteArray(R"({"app_bundle":"","app_version":"","backend":"","dsgvo":false,)"
                               R"("ergebnis":"","hat_audio":false,"hat_screenshot":false,)"
                               R"("markierter_text":"","modell":"","modus":"","name":"",)"
                               R"("roh_transkript":"","sprache":"","timestamp":"","version":1,)"
                               R"("vokabular":""})"));
}

TEST(QARecord, TexteAlsUtf8UndSchraegstricheMaskiert) {
    QARecord r;
    r.vokabular = QStringLiteral("Größe, Übermaß");
    r.modell = QStringLiteral("openai/gpt-oss");
    r.name = QStringLiteral("a\\/b \"c\"");
    r.dsgvo = true;
    r.hatAudio = true;
    const QByteArray json = r.jsonDaten();
    EXPECT_TRUE(json.contains("\"vokabular\":\"Größe, Übermaß\"")) << json.toStdString();
    EXPECT_TRUE(json.contains(R"("modell":"openai\/gpt-oss")")) << json.toStdString();
    EXPECT_FALSE(json.contains('\n'));
    // Still JSON, and every value reads back as written.
    const QJsonObject o = QJsonDocument::fromJson(json).object();
    EXPECT_EQ(o.value("modell").toString(), r.modell);
    EXPECT_EQ(o.value("name").toString(), r.name);
    EXPECT_EQ(o.value("vokabular").toString(), r.vokabular);
    EXPECT_EQ(o.value("dsgvo"), QJsonValue(true));
    EXPECT_EQ(o.value("hat_audio"), QJsonValue(true));
    EXPECT_EQ(o.value("version"), QJsonValue(1));
    EXPECT_EQ(o.size(), 16);
}

TEST(QARecord, SollSammelnNurMitSpendeUndAnmeldung) {
    struct Fall {
        std::optional<bool> spende; // nullopt: never set
        bool eingeloggt;
        bool erwartet;
    };
    const Fall faelle[] = {
        {std::nullopt, true, false},
        {false, true, false},
        {true, false, false},
        {true, true, true},
    };
    for (const Fall& f : faelle) {
        Einstellungen e(Speicher::imSpeicher());
        if (f.spende) e.setze(Einst::datenSpendeAktiv, *f.spende);
        EXPECT_EQ(QARecord::sollSammeln(e, f.eingeloggt), f.erwartet);
    }
}

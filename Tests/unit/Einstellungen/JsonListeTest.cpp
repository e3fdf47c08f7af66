/*
 * Checks how a stored JSON list is read when parts of it are bad, and the field helpers that its
 * decoders build on. JsonListe::lies hands elements to a decoder, keeps those that decode, and
 * copies the raw bytes to a second key ending in ".unlesbar" when something could not be read.
 */
#include "VokamiCore/Einstellungen/JsonListe.h"
#include "VokamiCore/Grundlagen/JsonFelder.h"

#include <QTimeZone>

#include <gtest/gtest.h>

namespace {
// Returning nullopt is how a decoder marks an element as unreadable; here that means a non-object
// or a "t" that is not text.
const JsonListe::Dekodierer<QString> nurTexte = [](const QJsonValue& v) -> std::optional<QString> {
    if (!v.isObject()) return std::nullopt;
    return JsonFelder::text(v.toObject(), "t");
};
} // namespace

TEST(JsonListe, EinSchlechtesElementKostetNurSichSelbst) {
    auto s = Speicher::imSpeicher();
    const QByteArray roh = R"([{"t":"a"},{"t":5},{"t":"c"}])";
    s->setzeDaten("liste", roh);
    const auto liste = JsonListe::lies(*s, "liste", nurTexte);
    ASSERT_TRUE(liste);
    EXPECT_EQ(*liste, (QList<QString>{"a", "c"}));
    // The copy holds the whole original list, not just the rejected {"t":5}.
    EXPECT_EQ(s->daten("liste.unlesbar"), roh);
}

TEST(JsonListe, UnlesbareDatenWerdenGesichertUndGebenNichts) {
    struct Fall {
        const char* daten;
    };
    const Fall faelle[] = {{"kein json"}, {R"({"t":"objekt statt liste"})"}, {""}};
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.daten);
        auto s = Speicher::imSpeicher();
        s->setzeDaten("liste", f.daten);
        EXPECT_FALSE(JsonListe::lies(*s, "liste", nurTexte));
        EXPECT_EQ(s->daten("liste.unlesbar"), QByteArray(f.daten));
    }
    // A missing key also gives nothing, but there is nothing to keep, so no copy may appear.
    auto leer = Speicher::imSpeicher();
    EXPECT_FALSE(JsonListe::lies(*leer, "liste", nurTexte));
    EXPECT_FALSE(leer->enthaelt("liste.unlesbar"));
}

TEST(JsonFelder, DatumUndUuidInGespeicherterForm) {
    // One day is 86400 s, plus 1.5 s gives 86401.5, counted from the start of 2001 in UTC.
    const QDateTime t(QDate(2001, 1, 2), QTime(0, 0, 1, 500), QTimeZone::utc());
    EXPECT_DOUBLE_EQ(JsonFelder::sekundenSeit2001(t), 86401.5);
    EXPECT_EQ(JsonFelder::datumAusSekundenSeit2001(86401.5), t);
    const QUuid id = QUuid::fromString(QStringLiteral("{0f8fad5b-d9cb-469f-a165-70867728950e}"));
    EXPECT_EQ(JsonFelder::uuidText(id), "0F8FAD5B-D9CB-469F-A165-70867728950E");
    EXPECT_EQ(JsonFelder::uuid(QJsonValue("0F8FAD5B-D9CB-469F-A165-70867728950E")), id);
    EXPECT_FALSE(JsonFelder::uuid(QJsonValue("nicht-uuid")));
    EXPECT_FALSE(JsonFelder::uuid(QJsonValue(5)));
    QJsonObject o{{"n", 2.5}, {"g", 3}, {"s", "x"}, {"b", true}, {"null", QJsonValue::Null}};
    // 2.5 is refused rather than rounded.
    EXPECT_FALSE(JsonFelder::ganzzahl(o, "n"));
    EXPECT_EQ(JsonFelder::ganzzahl(o, "g"), 3);
    EXPECT_FALSE(JsonFelder::text(o, "null"));
    EXPECT_FALSE(JsonFelder::wahrheit(o, "s"));
}

/*
 * Follows a server tool wrapped by ServerWerkzeuge::alsWerkzeug from its arguments through the
 * confirmation gate to the server call. Gate and call are lambdas that record what reaches them,
 * so each row can check the question, the arguments sent and the answer returned.
 */
#include "Vokami/Agent/ServerWerkzeuge.h"

#include "Hilfen/AufgabeWarten.h"
#include "VokamiCore/Texte/Texte.h"

#include <QJsonDocument>

#include <gtest/gtest.h>

namespace {

struct WerkzeugFall {
    const char* name;
    bool nurLesend;
    bool erlaubt; // the user's answer, when asked
    bool gefragt;
    bool aufgerufen;
    const char* antwort;
};

// The first row's gate would say no, so getting "gelesen" there also shows that its answer played
// no part.
constexpr WerkzeugFall werkzeugFaelle[] = {
    {"lesend: ohne Frage", true, false, false, true, "gelesen"},
    {"schreibend, erlaubt", false, true, true, true, "gelesen"},
    {"schreibend, abgelehnt", false, false, true, false, "Vom Nutzer abgebrochen."},
};

} // namespace

// A server tool asks first unless its server marks it read-only; a refusal never reaches
// the server, and whatever the server says goes to the model as an ok text.
TEST(ServerWerkzeuge, FragenVorDemAendern) {
    // The language outlives this test and the expected texts are German, so it is set here and put
    // back at the end.
    const QString sprache = Texte::sprache();
    Texte::setzeSprache("de");
    for (const WerkzeugFall& f : werkzeugFaelle) {
        SCOPED_TRACE(f.name);
        int aufrufe = 0;
        QJsonObject gesendet;
        MCPWerkzeug mw;
        mw.name = "dateien_schreibe";
        mw.originalName = "write_file";
        mw.beschreibung = "[Dateien] Schreibt eine Datei";
        mw.nurLesend = f.nurLesend;
        mw.ausfuehren = [&](QJsonObject a) -> QCoro::Task<QString> {
            ++aufrufe;
            gesendet = a;
            co_return QStringLiteral("gelesen");
        };
        // Stays empty unless the gate runs, which tells "not asked" apart from a question with
        // empty text.
        std::optional<Bestaetigungsfrage> frage;
        const Bestaetiger gate = [&](Bestaetigungsfrage q) -> QCoro::Task<bool> {
            frage = q;
            co_return f.erlaubt;
        };

        const Werkzeug w = ServerWerkzeuge::alsWerkzeug(mw, gate);
        EXPECT_EQ(w.name, "dateien_schreibe");
        EXPECT_EQ(w.schema, mw.schema());
        const QJsonObject argumente{{"path", "/tmp/x"}, {"content", "hallo"}};
        const auto ausgabe = warteAufAufgabe(w.ausfuehren(argumente));
        ASSERT_TRUE(ausgabe.has_value());
        // Holds for the refused row too: a no from the user comes back as an ordinary text, not as
        // another kind of result.
        EXPECT_EQ(ausgabe->art, Werkzeugausgabe::Art::ok);
        EXPECT_EQ(ausgabe->text, QString::fromUtf8(f.antwort));
        EXPECT_EQ(frage.has_value(), f.gefragt);
        if (frage) {
            EXPECT_EQ(frage->text, "Werkzeug „dateien_schreibe“ eines Tool-Servers ausführen: "
                                   "[Dateien] Schreibt eine Datei");
            // Parsed back before comparing, so spacing and key order in the displayed block do not
            // matter.
            EXPECT_EQ(QJsonDocument::fromJson(frage->block.toUtf8()).object(), argumente);
        }
        EXPECT_EQ(aufrufe, f.aufgerufen ? 1 : 0);
        // Without a call gesendet stays an empty object and could not equal the arguments.
        if (f.aufgerufen) {
            EXPECT_EQ(gesendet, argumente);
        }
    }
    Texte::setzeSprache(sprache);
}

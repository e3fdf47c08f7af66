/*
 * Puts situations to W::entscheide and checks who may send again, on what ground, and with which
 * words a no is explained. The table fixes the exact answer for chosen situations, while the sweep
 * after it runs through the combinations and checks only promises that hold whatever the answer
 * is. Both build their input as a RegelTeile and turn it into a W::Lage through lage(), so a new
 * field has to pass through there to be tested. The two tests share no state, and each call to the
 * rule is judged alone.
 */
#include "VokamiCore/Netz/AntwortWaechter.h"

#include <gtest/gtest.h>

#include <string>

// The door's resend rule as a table, without a network: who may send a request once more in
// each situation, and why not.

namespace {

using W = AntwortWaechter;
using Anlass = W::Anlass;
using Ende = W::Ende;
using Grund = W::Grund;
using Versand = W::Versand;
using Wer = W::Wer;

// A situation from its parts; everything not named is false, the first send.
struct RegelTeile {
    // The order of these members matters. Designated initialisers have to follow it, and the sweep
    // over all situations fills the struct by position, with bit 0 as gestoppt and bit 6 as
    // vomTor. Moving a member would silently give the bits another meaning.
    Versand versand = Versand::erster;
    bool gestoppt = false;
    bool begonnen = false;
    bool ganz = false;
    bool neu = false;
    bool idempotent = false;
    bool umleitung = false;
    bool vomTor = false;
};

// Anlass and Ende are separate parameters because they have no sensible default, while the rest
// may stay unnamed. A field that W::Lage gains but this function does not copy would keep the same
// value in every case here.
W::Lage lage(Anlass anlass, Ende ende, RegelTeile t) {
    W::Lage l;
    l.anlass = anlass;
    l.ende = ende;
    l.versand = t.versand;
    l.gestoppt = t.gestoppt;
    l.antwortBegonnen = t.begonnen;
    l.ganzGesendet = t.ganz;
    l.neueVerbindung = t.neu;
    l.idempotent = t.idempotent;
    l.umleitung = t.umleitung;
    l.vomTorBeendet = t.vomTor;
    return l;
}

// The answer is compared in three parts. The first two must match exactly, and warum needs only to
// occur somewhere in the rule's text, so the sentence around it can change without touching the
// table.
struct RegelFall {
    const char* name;
    W::Lage lage;
    Wer wer;
    Grund grund;
    const char* warum; // part of the reason of a no; nullptr: none to log
};

// With neu left false, this is a request on a connection that was kept open. That one flag
// decides: when the connection closes, get goes out again through the door, while getNeu does not.
const RegelTeile get{.ganz = true, .idempotent = true};
const RegelTeile getNeu{.ganz = true, .neu = true, .idempotent = true};
// The two POSTs differ only in whether the request was written whole. After Ende::geschlossen,
// postHalb may be sent again and postGanz may not, because it is neither unfinished nor
// idempotent.
const RegelTeile postGanz{.ganz = true};
const RegelTeile postHalb{};

} // namespace

TEST(AntwortWaechterRegel, Tabelle) {
    const Anlass qt = Anlass::qtFragt;
    const Anlass ende = Anlass::antwortEndete;
    // Rows where several grounds for a no apply also fix which one is named. A refused connection
    // is a new one too, since getNeu sets neu, yet the text expected is that the server did not
    // accept it. A REFUSED_STREAM on the door's second send names the earlier resend, although
    // that end alone would allow another.
    const RegelFall faelle[] = {
        // Qt wants to send again on its own.
        {"Umleitung mit Körper", lage(qt, Ende::offen, {.ganz = true, .umleitung = true}), Wer::qt,
         Grund::umleitung, nullptr},
        {"halb gesendeter POST, offen gehaltene Verbindung", lage(qt, Ende::offen, postHalb),
         Wer::qt, Grund::vorDemGanzenSenden, nullptr},
        {"Qt fragt zweimal vor seinem zweiten Versand",
         lage(qt, Ende::offen, {.versand = Versand::zweiterVonQt}), Wer::qt,
         Grund::vorDemGanzenSenden, nullptr},
        {"GET auf offen gehaltener Verbindung", lage(qt, Ende::offen, get), Wer::niemand,
         Grund::keiner, "die Anfrage war ganz gesendet"},
        {"ganz gesendeter POST", lage(qt, Ende::offen, postGanz), Wer::niemand, Grund::keiner,
         "die Anfrage war ganz gesendet"},
        {"Qts zweiter Versand ganz gesendet, wieder ohne Antwort",
         lage(qt, Ende::offen, {.versand = Versand::zweiterVonQt, .ganz = true}), Wer::niemand,
         Grund::keiner, "auch der zweite Versand"},
        {"nach dem zweiten Versand des Tors",
         lage(qt, Ende::offen, {.versand = Versand::zweiterVomTor}), Wer::niemand, Grund::keiner,
         "schon einmal erneut gesendet"},
        {"halb gesendet auf neuer Verbindung", lage(qt, Ende::offen, {.neu = true}), Wer::niemand,
         Grund::keiner, "auf einer neuen Verbindung"},
        {"Antwort hatte begonnen", lage(qt, Ende::offen, {.begonnen = true}), Wer::niemand,
         Grund::keiner, "die Antwort hatte begonnen"},
        {"abgebrochen", lage(qt, Ende::offen, {.gestoppt = true}), Wer::niemand, Grund::keiner,
         "abgebrochen"},

        // The reply ended without an answer.
        {"GOAWAY, GET", lage(ende, Ende::nichtVerarbeitet, get), Wer::tor, Grund::nichtVerarbeitet,
         nullptr},
        {"GOAWAY, ganz gesendeter POST", lage(ende, Ende::nichtVerarbeitet, postGanz), Wer::tor,
         Grund::nichtVerarbeitet, nullptr},
        {"REFUSED_STREAM, POST", lage(ende, Ende::abgewiesen, postGanz), Wer::tor,
         Grund::abgewiesen, nullptr},
        {"REFUSED_STREAM auch beim zweiten Versand",
         lage(ende, Ende::abgewiesen, {.versand = Versand::zweiterVomTor, .ganz = true}),
         Wer::niemand, Grund::keiner, "schon einmal erneut gesendet"},
        {"GOAWAY nach Qts zweitem Versand",
         lage(ende, Ende::nichtVerarbeitet, {.versand = Versand::zweiterVonQt}), Wer::niemand,
         Grund::keiner, "schon einmal erneut gesendet"},
        {"GOAWAY, abgebrochen", lage(ende, Ende::nichtVerarbeitet, {.gestoppt = true}),
         Wer::niemand, Grund::keiner, "abgebrochen"},
        {"Name nicht aufgelöst", lage(ende, Ende::nameUnbekannt, get), Wer::niemand, Grund::keiner,
         "der Name des Servers ließ sich nicht auflösen"},
        {"Verbindung abgelehnt", lage(ende, Ende::verbindungAbgelehnt, getNeu), Wer::niemand,
         Grund::keiner, "der Server nahm sie nicht an"},
        {"Leerlauf, GET", lage(ende, Ende::geschlossen, get), Wer::tor, Grund::leerlauf, nullptr},
        {"Leerlauf, halb gesendeter POST", lage(ende, Ende::geschlossen, postHalb), Wer::tor,
         Grund::leerlauf, nullptr},
        {"Leerlauf, ganz gesendeter POST", lage(ende, Ende::geschlossen, postGanz), Wer::niemand,
         Grund::keiner, "die Anfrage war ganz gesendet"},
        {"geschlossen auf neuer Verbindung", lage(ende, Ende::geschlossen, getNeu), Wer::niemand,
         Grund::keiner, "auf einer neuen Verbindung"},
        {"im Körper geschlossen", lage(ende, Ende::geschlossen, {.begonnen = true, .ganz = true}),
         Wer::niemand, Grund::keiner, nullptr},
        {"Frist des Tors", lage(ende, Ende::anderes, {.vomTor = true}), Wer::niemand, Grund::keiner,
         nullptr},
        {"Zeitüberschreitung", lage(ende, Ende::anderes, get), Wer::niemand, Grund::keiner,
         nullptr},
        {"läuft noch", lage(ende, Ende::offen, get), Wer::niemand, Grund::keiner, nullptr},
    };
    for (const RegelFall& f : faelle) {
        SCOPED_TRACE(f.name);
        const W::Entscheidung e = W::entscheide(f.lage);
        // A scoped enum does not turn into a number by itself; the casts make a failure show
        // readable values.
        EXPECT_EQ(int(e.wer), int(f.wer));
        EXPECT_EQ(int(e.grund), int(f.grund));
        if (f.warum) {
            EXPECT_NE(std::string(e.warum).find(f.warum), std::string::npos) << e.warum;
        } else {
            // The rule must hand out an empty text here, not a null pointer: EXPECT_STREQ tells
            // the two apart.
            EXPECT_STREQ(e.warum, "");
        }
    }
}

// What the rule promises, over every situation: never a third send, never after a cancel or
// once an answer had begun, never a request the peer may have acted on (written whole on a
// connection that closed), and never one that never met a server.
TEST(AntwortWaechterRegel, VersprechenInJederLage) {
    for (const Anlass anlass : {Anlass::qtFragt, Anlass::antwortEndete}) {
        // The ends are walked by number, so offen must stay the first enumerator and anderes the
        // last, without gaps. One added outside that range would not be visited.
        for (int ende = int(Ende::offen); ende <= int(Ende::anderes); ++ende) {
            for (const Versand versand :
                 {Versand::erster, Versand::zweiterVonQt, Versand::zweiterVomTor}) {
                // Seven flags give 128 combinations for each cause, end and kind of send. Bits 20,
                // for example, is 4 + 16, so ganz and idempotent are set, which is the table's
                // get; adding 8 for neu gives 28, its getNeu.
                for (unsigned bits = 0; bits < (1u << 7); ++bits) {
                    const RegelTeile t{versand,           (bits & 1u) != 0, (bits & 2u) != 0,
                                       (bits & 4u) != 0,  (bits & 8u) != 0, (bits & 16u) != 0,
                                       (bits & 32u) != 0, (bits & 64u) != 0};
                    const W::Lage l = lage(anlass, Ende(ende), t);
                    const W::Entscheidung e = W::entscheide(l);
                    SCOPED_TRACE(testing::Message()
                                 << "Anlass " << int(anlass) << ", Ende " << ende << ", Versand "
                                 << int(versand) << ", Bits " << bits);
                    // Qt may follow a redirect that keeps the body: no second send.
                    if (e.grund == Grund::umleitung) {
                        // The redirect has to leave the loop here. The table expects Wer::qt for
                        // one that was written whole, which the later check on Qt's question would
                        // count as a forbidden second send.
                        EXPECT_TRUE(anlass == Anlass::qtFragt && t.umleitung);
                        continue;
                    }
                    // Each check of the form EXPECT_FALSE(nochmal && x) reads as: when x holds,
                    // nobody sends again. A no passes all of them, so they limit only the yes.
                    const bool nochmal = e.wer != Wer::niemand;
                    // Only the one who asked says yes.
                    if (nochmal) {
                        EXPECT_EQ(e.wer, anlass == Anlass::qtFragt ? Wer::qt : Wer::tor);
                        // Grund::keiner belongs to a no, as in the table; a yes has to name its
                        // ground.
                        EXPECT_NE(e.grund, Grund::keiner);
                    }
                    EXPECT_FALSE(nochmal && t.gestoppt);
                    EXPECT_FALSE(nochmal && t.begonnen);
                    // This holds for both causes: once the door has sent again, neither Qt nor the
                    // door may do so.
                    EXPECT_FALSE(nochmal && versand == Versand::zweiterVomTor);
                    // Qt's own second send may be asked for twice before it goes out.
                    EXPECT_FALSE(nochmal && versand == Versand::zweiterVonQt &&
                                 (anlass == Anlass::antwortEndete || t.ganz));
                    // When the door itself ended the reply, as in the table's row with its
                    // deadline, that end is no ground for another send.
                    EXPECT_FALSE(nochmal && anlass == Anlass::antwortEndete && t.vomTor);
                    // Qt gets a no here even for an idempotent request. The table shows the split
                    // with the same get: niemand when Qt asks, tor when the reply ended with the
                    // connection closed.
                    EXPECT_FALSE(nochmal && anlass == Anlass::qtFragt && t.ganz);
                    // A POST written whole on a connection that closed in silence.
                    EXPECT_FALSE(nochmal && anlass == Anlass::antwortEndete &&
                                 Ende(ende) == Ende::geschlossen && t.ganz && !t.idempotent);
                    // How the reply ended is judged only for this cause; the table's rows for Qt's
                    // question all carry Ende::offen.
                    if (anlass == Anlass::antwortEndete) {
                        const bool nieVerbunden = Ende(ende) == Ende::nameUnbekannt ||
                                                  Ende(ende) == Ende::verbindungAbgelehnt;
                        EXPECT_FALSE(nochmal && (nieVerbunden || Ende(ende) == Ende::offen ||
                                                 Ende(ende) == Ende::anderes));
                        // A no where a second send was a question says why.
                        if (!nochmal && !t.begonnen && !t.vomTor && !t.gestoppt &&
                            Ende(ende) != Ende::offen && Ende(ende) != Ende::anderes) {
                            // The exceptions match the table's rows without a text: a begun
                            // answer, an end made by the door, and the ends offen and anderes. A
                            // cancelled request is left out as well; its text is checked in the
                            // table.
                            EXPECT_STRNE(e.warum, "");
                        }
                    }
                }
            }
        }
    }
}

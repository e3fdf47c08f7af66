/*
 * Checks how a session collects question and answer pairs, drops the oldest at its limit, expires
 * after a pause and turns its history into chat messages. Time is passed in with each call that
 * needs it, so the tests step through minutes without waiting. An exchange is added with ergaenze,
 * which also moves the last activity on which the expiry depends.
 */
#include "VokamiCore/Verarbeitung/AssistentSession.h"

#include "Hilfen/QtAusgabe.h"

#include <QJsonObject>

#include <gtest/gtest.h>

namespace {

const QDateTime t0 = QDateTime::fromSecsSinceEpoch(1'800'000'000, Qt::UTC);

// "role:content" of each message, for compact comparisons.
QStringList kurz(const QJsonArray& nachrichten) {
    QStringList l;
    for (const auto& n : nachrichten) {
        const QJsonObject o = n.toObject();
        // A message must hold role and content and nothing else.
        EXPECT_EQ(o.size(), 2);
        l << o.value("role").toString() + ":" + o.value("content").toString();
    }
    return l;
}

} // namespace

// Thirteen exchanges against a limit of 12: f1 falls out and f2 to f13 stay in order.
TEST(AssistentSession, TurnGrenzeBehaeltDieNeuesten) {
    AssistentSession s(t0, 12, 1200);
    for (int i = 1; i <= 13; ++i)
        s.ergaenze(QString("f%1").arg(i), QString("a%1").arg(i), t0.addSecs(i));
    ASSERT_EQ(s.turns().size(), 12);
    EXPECT_EQ(s.turns().first(), (AssistentTurn{"f2", "a2"}));
    EXPECT_EQ(s.turns().last(), (AssistentTurn{"f13", "a13"}));
    for (int i = 0; i < 12; ++i)
        EXPECT_EQ(s.turns()[i].frage, QString("f%1").arg(i + 2));
    EXPECT_EQ(s.letzteAktivitaet(), t0.addSecs(13));

    // With a limit of 0 nothing is kept, yet the exchange still counts as activity.
    AssistentSession null(t0, 0, 1200);
    null.ergaenze("f", "a", t0.addSecs(5));
    EXPECT_TRUE(null.turns().isEmpty());
    EXPECT_EQ(null.letzteAktivitaet(), t0.addSecs(5));
    EXPECT_EQ(kurz(null.nachrichten("S", "F")), (QStringList{"system:S", "user:F"}));

    // A negative limit is raised to 0.
    AssistentSession negativ(t0, -3, 1200);
    EXPECT_EQ(negativ.maxTurns(), 0);
}

TEST(AssistentSession, AblaufGrenze) {
    AssistentSession s(t0, 12, 1200);
    s.ergaenze("f", "a", t0);
    // The limit itself still belongs to the session: 1200 s is valid, one millisecond more is
    // expired.
    EXPECT_FALSE(s.istAbgelaufen(t0.addSecs(1200)));
    EXPECT_TRUE(s.istAbgelaufen(t0.addMSecs(1'200'001)));
    EXPECT_FALSE(s.istAbgelaufen(t0.addSecs(-5000))); // earlier than the last activity

    s.resetWennAbgelaufen(t0.addSecs(1200));
    EXPECT_EQ(s.turns().size(), 1);
    s.resetWennAbgelaufen(t0.addSecs(1201));
    EXPECT_TRUE(s.turns().isEmpty());
    // Clearing is no activity: still expired until the next exchange.
    EXPECT_EQ(s.letzteAktivitaet(), t0);
    EXPECT_TRUE(s.istAbgelaufen(t0.addSecs(1202)));
    s.ergaenze("g", "b", t0.addSecs(1300));
    EXPECT_FALSE(s.istAbgelaufen(t0.addSecs(1400)));
    EXPECT_EQ(s.turns().size(), 1);
}

// Nothing was added yet, so the time given to the constructor counts as the last activity.
TEST(AssistentSession, FrischeSitzungNachLangerPause) {
    AssistentSession s(t0, 12, 1200);
    const QDateTime spaeter = t0.addSecs(5000);
    EXPECT_TRUE(s.istAbgelaufen(spaeter));
    s.resetWennAbgelaufen(spaeter);
    EXPECT_EQ(kurz(s.nachrichten("S", "F")), (QStringList{"system:S", "user:F"}));
    s.ergaenze("F", "A", spaeter);
    EXPECT_EQ(kurz(s.verlaufTurns()), (QStringList{"user:F", "assistant:A"}));
}

TEST(AssistentSession, NachrichtenReihenfolge) {
    AssistentSession s(t0, 12, 1200);
    EXPECT_TRUE(s.verlaufTurns().isEmpty());
    EXPECT_EQ(kurz(s.verlaufNachrichten("S")), QStringList{"system:S"});
    // Building the messages does not store the question: "jetzt" is absent from the lists below.
    EXPECT_EQ(kurz(s.nachrichten("S", "jetzt")), (QStringList{"system:S", "user:jetzt"}));

    s.ergaenze("kürzer", "Kurz.", t0);
    s.ergaenze("auf Englisch", "Short.", t0.addSecs(1));
    // The system text comes first, then the history from old to new, then the new question.
    EXPECT_EQ(kurz(s.nachrichten("S", "noch kürzer")),
              (QStringList{"system:S", "user:kürzer", "assistant:Kurz.", "user:auf Englisch",
                           "assistant:Short.", "user:noch kürzer"}));
    EXPECT_EQ(kurz(s.verlaufNachrichten("S")),
              (QStringList{"system:S", "user:kürzer", "assistant:Kurz.", "user:auf Englisch",
                           "assistant:Short."}));
}

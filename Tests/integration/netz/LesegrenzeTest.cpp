// The read-ahead limit must reach Qt's network thread for every kind of request the door
// opens: a reply nobody reads then holds a bounded amount of an endless body, and the peer
// can send only what fits into that and the sockets' buffers.
#include "VokamiCore/Netz/HttpTor.h"

#include "Gegenstellen/StoerGegenstelle.h"
#include "Hilfen/Aufgaben.h"
#include "Hilfen/Warten.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>

#include <memory>

#include <gtest/gtest.h>

TEST(Lesegrenze, GiltFuerJedeAnfrageDerTuer) {
    using V = StoerGegenstelle::Verhalten;
    constexpr qint64 grenze = 256 * 1024;
    // Loopback socket buffers hold a few MiB at most; without the limit Qt reads hundreds.
    constexpr qint64 hoechstens = 32 * 1024 * 1024;
    struct Fall {
        const char* name;
        QByteArray methode;
        QByteArray koerper;
    };
    for (const Fall& f : {Fall{"GET", "GET", {}}, Fall{"POST", "POST", R"({"a":1})"},
                          Fall{"POST ohne Körper", "POST", {}}}) {
        SCOPED_TRACE(f.name);
        StoerGegenstelle peer;
        peer.setze(QStringLiteral("/endlos"), V::endlos);
        QNetworkAccessManager session;
        HttpAnfrage anfrage;
        anfrage.netz.setUrl(QUrl(peer.basis() + QStringLiteral("/endlos")));
        anfrage.setzeHeader("Content-Type", "application/json");
        anfrage.methode = f.methode;
        anfrage.koerper = f.koerper;
        HttpTor::Grenzen g;
        g.fristMs = 60000;
        std::unique_ptr<QNetworkReply> reply(
            ergebnis(HttpTor::oeffne(anfrage, g, {}, &session), 10000).reply);
        ASSERT_TRUE(reply);
        ASSERT_TRUE(warteBis([&] { return reply->bytesAvailable() > 0; }, 10000));
        // Nobody reads: a second for the network thread to read all it is allowed to.
        warteBis([] { return false; }, 1000);
        EXPECT_LE(reply->bytesAvailable(), 2 * grenze);
        EXPECT_LT(peer.gesendet(), hoechstens) << peer.gesendet() << " Bytes gesendet";
        EXPECT_FALSE(reply->isFinished());
        reply->abort();
    }
}

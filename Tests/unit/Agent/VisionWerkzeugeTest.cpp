/*
 * Exercises the tools that open web addresses, read the current page and send an image to a model.
 * The address check is tested on its own first, then the open and read tools run against a fake
 * environment that records opened addresses and supplies the page text. The last test inspects the
 * JSON body of an image request, whose image field depends on the kind of receiver.
 */
#include "Vokami/Agent/VisionWerkzeuge.h"
#include "Agentumgebung.h"
#include "Hilfen/AufgabeWarten.h"
#include "Hilfen/QtAusgabe.h"
#include "VokamiCore/Texte/Texte.h"

#include <QJsonArray>

#include <gtest/gtest.h>

TEST(VisionWerkzeuge, WebZiele) {
    struct Fall {
        QJsonObject args;
        const char* url;    // opened, or nullptr
        // Just one of url and fehler is set per case, and url decides which branch of the loop
        // runs.
        const char* fehler; // refusal text
    };
    const Fall faelle[] = {
        {{{"url", "youtube.com"}}, "https://youtube.com", nullptr},
        {{{"url", " \thttps://example.org/a?b=1 "}}, "https://example.org/a?b=1", nullptr},
        {{{"url", "http://example.org"}}, "http://example.org", nullptr},
        {{{"url", ""}}, nullptr, "Keine URL."},
        {{{"url", 5}}, nullptr, "Keine URL."},
        {{}, nullptr, "Keine URL."},
        {{{"url", "file:///etc/passwd"}}, nullptr, "Ungültige URL."},
        {{{"url", "javascript://x/%0aalert(1)"}},
         nullptr,
         "Nur Webadressen (http/https) werden geöffnet."},
        {{{"url", "smb://server/freigabe"}},
         nullptr,
         "Nur Webadressen (http/https) werden geöffnet."},
        {{{"url", "https://zwei worte.de"}}, nullptr, "Ungültige URL."},
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(QJsonDocument(f.args).toJson().toStdString());
        const auto z = VisionWerkzeuge::webZiel(f.args);
        if (f.url) {
            EXPECT_TRUE(z.fehler.isEmpty()) << z.fehler.toStdString();
            EXPECT_EQ(z.url, QUrl(QString::fromLatin1(f.url)));
            EXPECT_EQ(z.text, QString::fromLatin1(f.url));
        } else {
            EXPECT_EQ(z.fehler, QString::fromUtf8(f.fehler));
        }
    }
}

TEST(VisionWerkzeuge, WebOeffnenUndSeiteLesen) {
    Texte::setzeSprache("de");
    Agentumgebung u;
    auto d = std::make_shared<const AktionsDienste>(u.dienste());
    const Werkzeugumfeld umfeld{u.speicher, "x", u.sitzung(), {}, &u.waechter};
    const Werkzeug oeffnen = VisionWerkzeuge::webOeffnen(umfeld, d);
    EXPECT_EQ(warteAufAufgabe(oeffnen.ausfuehren({{"url", "example.org"}})),
              Werkzeugausgabe::ok("Geöffnet: https://example.org"));
    EXPECT_EQ(warteAufAufgabe(oeffnen.ausfuehren({{"url", "file:///etc"}})),
              Werkzeugausgabe::fehler("Ungültige URL."));
    // Holds one entry after two calls, so the refused file address never reached the opener.
    EXPECT_EQ(u.geoeffnet, QList<QUrl>({QUrl("https://example.org")}));

    const Werkzeug seite = VisionWerkzeuge::seiteLesen(umfeld, d);
    // The limit counts QString units, not bytes: 9000 times "ä" is 9000 units but 18000 bytes in
    // UTF-8, and the result must be exactly seitenZeichen units long.
    u.seite = QString("ä").repeated(9000);
    EXPECT_EQ(warteAufAufgabe(seite.ausfuehren({}))->text.size(), VisionWerkzeuge::seitenZeichen);
    // An empty page counts as a failure to read it, so the model gets the hint about the
    // automation permission instead of an empty success.
    u.seite.clear();
    EXPECT_EQ(warteAufAufgabe(seite.ausfuehren({})),
              Werkzeugausgabe::fehler(Texte::text("recht.automation")));
}

// A provider reached directly gets "image_url" as an object; the backend as plain text.
TEST(VisionWerkzeuge, BildFormJeZiel) {
    const QJsonArray verlauf{QJsonObject{{"role", "user"}, {"content", "vorher"}}};
    for (const bool objekt : {false, true}) {
        const QJsonObject k =
            VisionWerkzeuge::visionKoerper("m", "S", verlauf, "N", QByteArray("ab"), objekt);
        // Three messages with a history of one: the earlier message sits unchanged at index 1, and
        // the new one with the image follows at index 2. The bytes "ab" become "YWI=" in base64.
        const QJsonArray n = k.value("messages").toArray();
        ASSERT_EQ(n.size(), 3);
        EXPECT_EQ(n[1].toObject(), verlauf[0].toObject());
        const QJsonValue bild =
            n[2].toObject().value("content").toArray()[1].toObject().value("image_url");
        if (objekt)
            EXPECT_EQ(bild.toObject(), (QJsonObject{{"url", "data:image/jpeg;base64,YWI="}}));
        else
            EXPECT_EQ(bild.toString(), "data:image/jpeg;base64,YWI=");
    }
}

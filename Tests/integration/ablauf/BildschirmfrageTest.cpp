#include "ProgrammSitzung.h"

#include "Hilfen/ChatZuege.h"
#include "Hilfen/QtSenkeProzess.h"
#include "Hilfen/X11Test.h"
#include "Hilfen/XcompmgrProzess.h"
#include "Hilfen/Xdotool.h"

#include <QJsonArray>
#include <QJsonDocument>

// A screen question right after an action whose answer the history window shows in the
// middle of the screen, with the real program on an X server without and with a compositor
// (xcompmgr): the picture the model gets shows the window behind ours (an empty, white text
// field that fills the screen), not our own answer, and our window is back on screen
// afterwards.
namespace {

QJsonObject sagt(const QString& text) {
    return {{"role", "assistant"}, {"content", text}};
}

bool weiss(QRgb p) {
    return qRed(p) > 225 && qGreen(p) > 225 && qBlue(p) > 225;
}

// The share of pixels in the rectangle that are white.
double weissAnteil(const QImage& bild, const QRect& bereich) {
    const QRect r = bereich.intersected(bild.rect());
    if (r.isEmpty()) return 0;
    qint64 weisse = 0;
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            weisse += weiss(bild.pixel(x, y));
    return double(weisse) / (qint64(r.width()) * r.height());
}

// The picture in a vision request (the backend takes the data URL as plain text).
QImage bildAus(const Anfrage& a) {
    const QJsonArray n = a.json().object().value("messages").toArray();
    for (const QJsonValue& teil : n.last().toObject().value("content").toArray()) {
        const QString url = teil.toObject().value("image_url").toString();
        const QString kopf = QStringLiteral("data:image/jpeg;base64,");
        if (url.startsWith(kopf))
            return QImage::fromData(QByteArray::fromBase64(url.mid(kopf.size()).toLatin1()),
                                    "JPEG");
    }
    return {};
}

class Bildschirmfrage : public ProgrammSitzung, public ::testing::WithParamInterface<bool> {
protected:
    XTastatur tastatur;
    std::unique_ptr<XcompmgrProzess> kompositor;

    qsizetype fertig() const { return logText().count(QStringLiteral("🤖 Agent fertig")); }

    // The instruction spoken with the action key held; the model's turns are queued.
    void aktion(const QString& gesprochen, QList<QJsonObject> zuege) {
        while (!zuege.isEmpty())
            backend.http().skripte("POST", backend.pfad("chat/completions"), naechsterZug(zuege));
        transkript = gesprochen.toLower();
        const qsizetype vorher = fertig();
        sprich(tastatur, "Control_R", gesprochen);
        if (HasFatalFailure()) return;
        ASSERT_TRUE(warteBis([&] { return fertig() > vorher; }, 60000)) << logText().toStdString();
    }

    // Our floating windows on screen that overlap the rectangle.
    QList<X11Test::Fenster> eigeneUeber(const QRect& bereich) const {
        QList<X11Test::Fenster> ueber;
        for (const auto& f : X11Test::fensterVon(vokami.pid()))
            if (f.ohneFensterManager && f.geometrie.intersects(bereich)) ueber << f;
        return ueber;
    }
};

} // namespace

TEST_P(Bildschirmfrage, ZeigtDasFensterDahinterOhneUnsereFenster) {
    if (GetParam()) {
        kompositor = std::make_unique<XcompmgrProzess>(x.display());
        ASSERT_TRUE(kompositor->laeuft()) << "xcompmgr läuft nicht";
    }
    schreibeEinstellungen({{"uiSprache", QJsonObject{{"s", "de"}}}});
    starteVokami();
    if (HasFatalFailure()) return;
    QtSenkeProzess senke(QtSenkeProzess::Art::text, QString(), bus.umgebung());
    ASSERT_TRUE(senke.laeuft());
    const QString id = QString::number(senke.fenster());
    ASSERT_TRUE(Xdotool::fuehreAus({"windowmove", "--sync", id, "0", "0"}));
    ASSERT_TRUE(Xdotool::fuehreAus({"windowsize", "--sync", id, "100%", "100%"}));
    ASSERT_TRUE(senke.aktiviere());
    QRect ziel;
    ASSERT_TRUE(warteBis(
        [&] {
            ziel = X11Test::geometrie(senke.fenster());
            return ziel.width() > 600 && ziel.height() > 400;
        },
        10000));

    // The first action's answer: the history window over the field.
    aktion(QStringLiteral("Welcher Tag ist heute"),
           {sagt(QStringLiteral("Heute ist Dienstag, der vierte Tag der Woche."))});
    if (HasFatalFailure()) return;
    X11Test::Fenster verlauf;
    ASSERT_TRUE(warteBis(
        [&] {
            const auto ueber = eigeneUeber(ziel);
            if (ueber.isEmpty()) return false;
            verlauf = ueber.first();
            // Drawn: the screen shows it, not the white field.
            return weissAnteil(X11Test::bildschirm(verlauf.geometrie),
                               QRect(QPoint(), verlauf.geometrie.size())) < 0.5;
        },
        20000))
        << logText().toStdString();
    verlauf.geometrie = X11Test::geometrie(verlauf.id);
    ASSERT_TRUE(senke.aktiviere());

    // The question about the window behind it.
    const qsizetype anfragen = backend.chatAnfragen().size();
    aktion(QStringLiteral("Was steht hier"),
           {werkzeugRuf("call_1", "bildschirm_lesen", {{"frage", "Was steht hier?"}}),
            sagt(QStringLiteral("Ein leeres Textfeld.")),
            sagt(QStringLiteral("Da steht nichts."))});
    if (HasFatalFailure()) return;
    QImage bild;
    const QList<Anfrage> alle = backend.chatAnfragen();
    for (qsizetype i = anfragen; i < alle.size() && bild.isNull(); ++i)
        bild = bildAus(alle[i]);
    ASSERT_FALSE(bild.isNull()) << logText().toStdString();
    ASSERT_EQ(bild.size(), ziel.size());
    // Where the history window stood the picture shows the white field (away from the
    // field's edges and the JPEG's blur at the window's border).
    const QRect dort = verlauf.geometrie.translated(-ziel.topLeft()).adjusted(4, 4, -4, -4);
    EXPECT_GT(weissAnteil(bild, dort), 0.98) << "wo unser Fenster war";

    // Our window is back, and drawn.
    EXPECT_TRUE(X11Test::sichtbar(verlauf.id));
    EXPECT_TRUE(warteBis(
        [&] {
            return weissAnteil(X11Test::bildschirm(verlauf.geometrie),
                               QRect(QPoint(), verlauf.geometrie.size())) < 0.5;
        },
        10000));
    beendeSauber();
}

INSTANTIATE_TEST_SUITE_P(Kompositor, Bildschirmfrage, ::testing::Bool(), [](const auto& info) {
    return std::string(info.param ? "MitKompositor" : "OhneKompositor");
});

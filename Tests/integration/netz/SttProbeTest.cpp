#include "Gegenstellen/BackendGegenstelle.h"
#include "Hilfen/QtAusgabe.h"
#include "Hilfen/Warten.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtEndian>

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

namespace {

QByteArray wav(const QByteArray& pcm, quint32 rate = 16000) {
    QByteArray k(44, '\0');
    char* p = k.data();
    std::memcpy(p, "RIFF", 4);
    qToLittleEndian<quint32>(36 + pcm.size(), p + 4);
    std::memcpy(p + 8, "WAVEfmt ", 8);
    qToLittleEndian<quint32>(16, p + 16);
    qToLittleEndian<quint16>(1, p + 20);
    qToLittleEndian<quint16>(1, p + 22);
    qToLittleEndian<quint32>(rate, p + 24);
    qToLittleEndian<quint32>(rate * 2, p + 28);
    qToLittleEndian<quint16>(2, p + 32);
    qToLittleEndian<quint16>(16, p + 34);
    std::memcpy(p + 36, "data", 4);
    qToLittleEndian<quint32>(pcm.size(), p + 40);
    return k + pcm;
}

QByteArray ton(int samples) {
    QByteArray pcm(samples * 2, '\0');
    for (int i = 0; i < samples; ++i)
        qToLittleEndian<qint16>(qint16(8000 * std::sin(i * 0.05)), pcm.data() + 2 * i);
    return pcm;
}

struct Ausgang {
    int code = -1;
    QString ausgabe;
};

// Runs the probe while this process's event loop serves the peer.
Ausgang probe(const QStringList& argumente) {
    QProcess p;
    QProcessEnvironment umgebung = QProcessEnvironment::systemEnvironment();
    umgebung.insert("VOKAMI_TOKEN", "probe-token");
    umgebung.insert("VOKAMI_GERAETE_ID", "probe-geraet");
    p.setProcessEnvironment(umgebung);
    p.start(QStringLiteral(STT_PROBE), argumente);
    EXPECT_TRUE(p.waitForStarted(5000));
    EXPECT_TRUE(warteBis([&] { return p.state() == QProcess::NotRunning; }, 20000));
    return {p.exitCode(), QString::fromUtf8(p.readAllStandardOutput())};
}

} // namespace

TEST(SttProbe, StreamtEineDateiUndZeigtDasTranskript) {
    BackendGegenstelle backend;
    backend.antwortAufEnde = {QJsonObject{{"delta", "Hallo"}}, QJsonObject{{"delta", " Welt"}},
                              QJsonObject{{"segment", "x"}}, QJsonObject{{"final", "Hallo Welt."}}};
    QTemporaryDir ordner;
    const QByteArray pcm = ton(8000); // 0.5 s
    const QString pfad = ordner.filePath("sprache.wav");
    QFile f(pfad);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(wav(pcm));
    f.close();

    const auto a =
        probe({"--server", backend.proxyURL(), "--ohne-takt", "--vokabular", "Vokami", pfad});
    EXPECT_EQ(a.code, 0) << a.ausgabe.toStdString();
    EXPECT_EQ(a.ausgabe,
              "delta: Hallo\ndelta: Hallo Welt\nsegment: Hallo Welt\nfinal: Hallo Welt.\n");

    auto* ws = backend.letzterStream();
    ASSERT_TRUE(ws);
    EXPECT_EQ(ws->handshake().header("Authorization"), "Bearer probe-token");
    EXPECT_EQ(ws->handshake().header("X-Device-Id"), "probe-geraet");
    QByteArray gesendet;
    for (const auto& r : ws->empfangen(WsRahmen::Art::binaer))
        gesendet += r.daten;
    EXPECT_EQ(gesendet, pcm);
    EXPECT_EQ(ws->empfangen(WsRahmen::Art::binaer).size(), 6); // 85 ms chunks
    EXPECT_EQ(ws->texte().last(), "END");

    const auto b = probe({"--server", backend.proxyURL(), "--batch", pfad});
    EXPECT_EQ(b.code, 0);
    EXPECT_EQ(b.ausgabe, "batch: Hallo Welt\n");
    ASSERT_EQ(backend.letzteTeile.size(), 4);
    EXPECT_EQ(backend.letzteTeile.last().daten, wav(pcm));
}

TEST(SttProbe, FalschesFormatUndKeinFinal) {
    BackendGegenstelle backend;
    backend.antwortAufEnde = {QJsonObject{{"error", "nix"}}};
    QTemporaryDir ordner;
    QFile f(ordner.filePath("a.wav"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(wav(ton(100), 8000));
    f.close();
    const auto a = probe({"--server", backend.proxyURL(), f.fileName()});
    EXPECT_EQ(a.code, 1);
    EXPECT_TRUE(a.ausgabe.startsWith("fehler: ")) << a.ausgabe.toStdString();
    EXPECT_EQ(backend.http().anzahlVerbindungen(), 0);

    QFile g(ordner.filePath("b.wav"));
    ASSERT_TRUE(g.open(QIODevice::WriteOnly));
    g.write(wav(ton(100)));
    g.close();
    const auto b = probe({"--server", backend.proxyURL(), "--ohne-takt", g.fileName()});
    EXPECT_EQ(b.code, 2);
    EXPECT_EQ(b.ausgabe, "final: (keins)\n");
}

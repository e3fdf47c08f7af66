/*
 * Checks that the device id is a keyed SHA-256 hash of the machine ID, that the ID comes from the
 * first usable file, and that every thread gets the same id.
 */
#include "VokamiCore/Grundlagen/Geraet.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <thread>
#include <vector>

// Reference values from `openssl dgst -sha256 -hmac <application key>`.
TEST(Geraet, BerechnungIstHmacDerMaschinenID) {
    EXPECT_EQ(Geraet::berechne(QByteArray("0123456789abcdef0123456789abcdef")),
              QStringLiteral("3601486835e5105413766b2736af21d69ef7ff4edc7c0251ced9aacaa108a53b"));
    // A missing machine ID still gives a fixed hash, not an empty string.
    EXPECT_EQ(Geraet::berechne(std::nullopt),
              QStringLiteral("9d2ed46c6eeb9e7e73e7d864741242d61112f149e684021985ad53d90417dc7d"));
}

TEST(Geraet, LeseMaschinenIDNimmtDieErsteBrauchbareDatei) {
    QTemporaryDir dir;
    auto schreibe = [&](const char* name, const QByteArray& inhalt) {
        const QString pfad = dir.filePath(QString::fromLatin1(name));
        QFile f(pfad);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(inhalt);
        return pfad;
    };
    const QString fehlt = dir.filePath(QStringLiteral("fehlt"));
    // A file holding just a newline counts as unusable, so the search goes on to the next; the
    // newline after a good ID is cut off.
    const QString leer = schreibe("leer", "\n");
    const QString gut = schreibe("gut", "0123456789abcdef0123456789abcdef\n");

    EXPECT_EQ(Geraet::leseMaschinenID({fehlt, leer, gut}),
              QByteArray("0123456789abcdef0123456789abcdef"));
    EXPECT_FALSE(Geraet::leseMaschinenID({fehlt, leer}).has_value());
}

TEST(Geraet, IdIstStabilUndVonJedemFadenGleich) {
    // Sized up front so that each thread writes its own element and no lock is needed.
    std::vector<QString> gesehen(8);
    std::vector<std::thread> faeden;
    for (std::size_t i = 0; i < gesehen.size(); ++i)
        faeden.emplace_back([&, i] { gesehen[i] = Geraet::id(); });
    for (auto& t : faeden)
        t.join();
    const QString& id = Geraet::id();
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^[0-9a-f]{64}$")).match(id).hasMatch())
        << id.toStdString();
    for (const QString& g : gesehen)
        EXPECT_EQ(g, id);
    // Comparing addresses shows that id() returns a reference to one stored string.
    EXPECT_EQ(&Geraet::id(), &id);
}

/*
 * Checks the Ed25519 signature test for update archives and the loading of the two trusted public
 * keys. A published test vector pins the algorithm, and signatures made with OpenSSL then cover
 * changed data, foreign keys and malformed signature text. The key loader is tested last,
 * including its strictness about base64 spelling.
 */
#include "VokamiCore/Aktualisierung/UpdateSignatur.h"
#include "VokamiCore/Aktualisierung/UpdateVertrauen.h"

#include "Hilfen/Ed25519Schluessel.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

QByteArray hex(const char* text) {
    return QByteArray::fromHex(QByteArray(text));
}

// RFC 8032, 7.1, TEST 1: empty message.
TEST(UpdateSignatur, Rfc8032Vektor1) {
    const QByteArray schluessel =
        hex("d75a980182b10ab7d54bfed3c964073a0ee172f3daa62325af021a68f707511a");
    const QByteArray signatur =
        hex("e5564300c360ac729086e2cc806e828a84877f1eb8e5d974d873e065224901555fb8821590a33bac"
            "c61e39701cf9b46bd25bf5f0595bbe24655141438e7a100b");
    const QString b64 = QString::fromLatin1(signatur.toBase64());
    // The signed message is empty, so empty data must verify rather than be turned away; a single
    // added byte breaks it.
    EXPECT_TRUE(UpdateSignatur::gueltig({}, b64, schluessel));
    EXPECT_FALSE(UpdateSignatur::gueltig("x", b64, schluessel));
}

TEST(UpdateSignatur, MitOpensslSigniert) {
    QTemporaryDir ordner;
    Ed25519Schluessel schluessel(ordner.path(), QStringLiteral("archiv"));
    Ed25519Schluessel anderer(ordner.path(), QStringLiteral("anderer"));
    ASSERT_TRUE(schluessel.ok() && anderer.ok());
    // 15 bytes repeated 1000 times give 15,000 bytes, so index 500 below lies well inside.
    const QByteArray daten = QByteArrayLiteral("PK\x03\x04 ein Archiv").repeated(1000);
    const QByteArray sig = schluessel.signiere(daten);
    ASSERT_EQ(sig.size(), 64);
    QByteArray gekippt = daten;
    // Flips a single bit; the length stays the same, so only the signature can reveal the change.
    gekippt[500] = static_cast<char>(gekippt[500] ^ 0x01);

    struct Fall {
        const char* name;
        QByteArray daten;
        QString signatur;
        QByteArray schluessel;
        bool gueltig;
    };
    // 64 bytes give 88 base64 characters ending in "==", so left(86) in the table cuts off just
    // the padding. 65 bytes also give 88 characters, so the length of the text alone cannot tell
    // them apart.
    const QString b64 = QString::fromLatin1(sig.toBase64());
    const Fall faelle[] = {
        {"gültig", daten, b64, schluessel.oeffentlich(), true},
        {"Byte gekippt", gekippt, b64, schluessel.oeffentlich(), false},
        {"anderer Schlüssel", daten, b64, anderer.oeffentlich(), false},
        {"63 Bytes", daten, QString::fromLatin1(sig.left(63).toBase64()), schluessel.oeffentlich(),
         false},
        {"65 Bytes", daten, QString::fromLatin1((sig + 'x').toBase64()), schluessel.oeffentlich(),
         false},
        {"kein Base64", daten, QStringLiteral("*") + b64.mid(1), schluessel.oeffentlich(), false},
        {"Zeilenumbruch", daten, b64.left(40) + QStringLiteral("\n") + b64.mid(40),
         schluessel.oeffentlich(), false},
        {"ohne Padding", daten, b64.left(86), schluessel.oeffentlich(), false},
        {"leer", daten, QString(), schluessel.oeffentlich(), false},
        {"Schlüssel 31 Bytes", daten, b64, schluessel.oeffentlich().left(31), false},
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.name);
        EXPECT_EQ(UpdateSignatur::gueltig(f.daten, f.signatur, f.schluessel), f.gueltig);
    }
}

TEST(UpdateSignatur, VertrauenBrauchtZweiGanzeSchluessel) {
    const QString k = QString::fromLatin1(QByteArray(32, 'k').toBase64());
    // Two equal keys are accepted; what counts here is that both are present and 32 bytes long.
    EXPECT_TRUE(UpdateVertrauen::ausBase64(k, k).has_value());
    EXPECT_FALSE(UpdateVertrauen::ausBase64(k, QString()).has_value());
    EXPECT_FALSE(UpdateVertrauen::ausBase64(QString(), k).has_value());
    EXPECT_FALSE(
        UpdateVertrauen::ausBase64(k, QString::fromLatin1(QByteArray(31, 'k').toBase64())));
    // Canonical spelling only: a changed padding-bit character decodes to the same bytes.
    QString fast = k;
    // 32 bytes give 44 characters with one "=", so index 42 holds the last real character. Its
    // lowest two bits are padding: "s" is 101100 and "t" is 101101, and both decode to the same
    // bytes.
    ASSERT_EQ(fast[42], u's');
    fast[42] = u't';
    EXPECT_FALSE(UpdateVertrauen::ausBase64(k, fast).has_value());
}

} // namespace

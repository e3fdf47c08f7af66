#include "VokamiCore/Grundlagen/Lesepuffer.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

// Every byte from the position on, below and above the size that is mapped, and across the
// huge-page edges its mapping is cut to.
TEST(Lesepuffer, LiestDenRestDerDateiGanz) {
    QTemporaryDir ordner;
    ASSERT_TRUE(ordner.isValid());
    const qsizetype ab = Lesepuffer::abbildAb;
    const qsizetype groessen[] = {0, 1, 4097, ab - 1, ab, ab + 1, ab + (2 << 20) + 3};
    for (const qsizetype groesse : groessen) {
        for (const qint64 position : {qint64(0), qint64(7)}) {
            SCOPED_TRACE(testing::Message() << groesse << " ab " << position);
            QByteArray inhalt(groesse, Qt::Uninitialized);
            for (qsizetype i = 0; i < groesse; ++i)
                inhalt[i] = char(i * 131 + i / 4096);
            QFile datei(ordner.filePath(QStringLiteral("d")));
            ASSERT_TRUE(datei.open(QIODevice::WriteOnly | QIODevice::Truncate));
            ASSERT_EQ(datei.write(inhalt), groesse);
            datei.close();
            ASSERT_TRUE(datei.open(QIODevice::ReadOnly | QIODevice::Unbuffered));
            ASSERT_TRUE(datei.seek(std::min<qint64>(position, groesse)));
            const auto puffer = Lesepuffer::lies(datei);
            ASSERT_TRUE(puffer);
            EXPECT_TRUE(puffer->text() == inhalt.mid(std::min<qint64>(position, groesse)));
            datei.close();
        }
    }
}

// A file that says nothing of its size, as those of /proc, is read to its end all the same.
TEST(Lesepuffer, DateiOhneGroesse) {
    QFile erwartet(QStringLiteral("/proc/self/cmdline"));
    ASSERT_TRUE(erwartet.open(QIODevice::ReadOnly));
    const QByteArray text = erwartet.readAll();
    ASSERT_FALSE(text.isEmpty());
    QFile datei(QStringLiteral("/proc/self/cmdline"));
    ASSERT_TRUE(datei.open(QIODevice::ReadOnly | QIODevice::Unbuffered));
    const auto puffer = Lesepuffer::lies(datei);
    ASSERT_TRUE(puffer);
    EXPECT_TRUE(puffer->text() == text);
}

// A read that fails gives nothing.
TEST(Lesepuffer, FehlgeschlagenesLesen) {
    QTemporaryDir ordner;
    QFile datei(ordner.filePath(QStringLiteral("nur-schreiben")));
    ASSERT_TRUE(datei.open(QIODevice::WriteOnly));
    ASSERT_EQ(datei.write("abc"), 3);
    EXPECT_FALSE(Lesepuffer::lies(datei));
}

#include "Hilfen/PulseSitzung.h"
#include "VokamiCore/Audio/Lautstaerke.h"
#include "VokamiCore/Audio/Stummschalter.h"

#include <QProcess>
#include <QUuid>

#include <gtest/gtest.h>

#include <csignal>

namespace {

using Roh = std::vector<quint32>;

void setzeRoh(PulseSitzung& pulse, const QString& senke, const Roh& werte) {
    QStringList args{QStringLiteral("set-sink-volume"), senke};
    for (quint32 w : werte)
        args << QString::number(w);
    bool ok = false;
    pulse.pactl(args, &ok);
    ASSERT_TRUE(ok);
}

QString neueZustandsdatei(const PulseSitzung& pulse) {
    return pulse.ordner() + QStringLiteral("/stumm-") + QUuid::createUuid().toString(QUuid::Id128) +
           QStringLiteral(".json");
}

} // namespace

// Lowering and restoring act on the default sink, channel by channel, and put back the
// exact raw values the user had (checked with pactl, not with our own reader).
TEST(StummschalterPulse, SenktAbUndStelltExaktWiederHer) {
    PulseSitzung pulse;
    ASSERT_TRUE(pulse.laeuft());
    setzeRoh(pulse, QStringLiteral("spk"), {52000, 39321});
    setzeRoh(pulse, QStringLiteral("micsink"), {40000});

    Stummschalter s(erzeugeLautstaerke(), neueZustandsdatei(pulse));
    s.absenken(30);
    EXPECT_EQ(pulse.senkenLautstaerke(QStringLiteral("spk")), (Roh{19661, 19661}));
    EXPECT_FALSE(pulse.senkeStumm(QStringLiteral("spk")));

    // The default output changes meanwhile: the restore goes to the sink we lowered.
    bool ok = false;
    pulse.pactl({QStringLiteral("set-default-sink"), QStringLiteral("micsink")}, &ok);
    ASSERT_TRUE(ok);
    s.wiederherstellen();
    EXPECT_EQ(pulse.senkenLautstaerke(QStringLiteral("spk")), (Roh{52000, 39321}));
    EXPECT_EQ(pulse.senkenLautstaerke(QStringLiteral("micsink")), (Roh{40000}));

    // Restored once: a later change by the user is not undone by a second call.
    setzeRoh(pulse, QStringLiteral("spk"), {30000, 30000});
    s.wiederherstellen();
    EXPECT_EQ(pulse.senkenLautstaerke(QStringLiteral("spk")), (Roh{30000, 30000}));
}

TEST(StummschalterPulse, LautstaerkeSchaltetStumm) {
    PulseSitzung pulse;
    ASSERT_TRUE(pulse.laeuft());
    auto ausgabe = erzeugeLautstaerke();
    const auto stand = ausgabe->lese();
    ASSERT_TRUE(stand);
    EXPECT_EQ(stand->geraet, QStringLiteral("spk"));
    EXPECT_EQ(stand->kanaele.size(), 2u);
    ASSERT_TRUE(ausgabe->setze({QStringLiteral("spk"), {}, true}));
    EXPECT_TRUE(pulse.senkeStumm(QStringLiteral("spk")));
    ASSERT_TRUE(ausgabe->setze({QStringLiteral("spk"), {}, false}));
    EXPECT_FALSE(pulse.senkeStumm(QStringLiteral("spk")));
    EXPECT_FALSE(ausgabe->lese(QStringLiteral("gibt-es-nicht")).has_value());
}

// A run that lowered the output and is then ended from outside: by a signal it restores
// on the way out; killed outright, the next start restores, unless the user has set
// another volume in between.
TEST(StummschalterPulse, EndeUndAbsturzLassenDieLautstaerkeNichtAbgesenkt) {
    PulseSitzung pulse;
    ASSERT_TRUE(pulse.laeuft());
    struct Fall {
        const char* name;
        int signal;
        Roh nutzerSetztDanach; // empty: nobody touches the volume
        Roh erwartet;
    };
    const Roh vorher{50000, 45000};
    const Fall faelle[] = {
        {"SIGTERM", SIGTERM, {}, vorher},
        {"SIGINT", SIGINT, {}, vorher},
        {"SIGKILL, nächster Start stellt her", SIGKILL, {}, vorher},
        {"SIGKILL, Nutzer hat geändert", SIGKILL, {20000, 20000}, {20000, 20000}},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        setzeRoh(pulse, QStringLiteral("spk"), vorher);
        QProcess lauf;
        lauf.setProcessEnvironment(pulse.umgebung());
        lauf.start(QStringLiteral(STUMMSCHALTER_HELFER),
                   {QStringLiteral("absenken"), QStringLiteral("20")});
        ASSERT_TRUE(lauf.waitForReadyRead(20000));
        ASSERT_EQ(lauf.readLine().trimmed(), QByteArray("abgesenkt"));
        EXPECT_EQ(pulse.senkenLautstaerke(QStringLiteral("spk")), (Roh{13107, 13107}));

        ::kill(static_cast<pid_t>(lauf.processId()), f.signal);
        ASSERT_TRUE(lauf.waitForFinished(10000));
        if (f.signal == SIGKILL) {
            EXPECT_EQ(pulse.senkenLautstaerke(QStringLiteral("spk")), (Roh{13107, 13107}));
            if (!f.nutzerSetztDanach.empty())
                setzeRoh(pulse, QStringLiteral("spk"), f.nutzerSetztDanach);
            QProcess start;
            start.setProcessEnvironment(pulse.umgebung());
            start.start(QStringLiteral(STUMMSCHALTER_HELFER), {QStringLiteral("start")});
            ASSERT_TRUE(start.waitForFinished(20000));
            EXPECT_EQ(start.exitCode(), 0);
        } else {
            EXPECT_EQ(lauf.exitStatus(), QProcess::NormalExit);
            EXPECT_EQ(lauf.exitCode(), 0);
        }
        EXPECT_EQ(pulse.senkenLautstaerke(QStringLiteral("spk")), f.erwartet);
    }
}

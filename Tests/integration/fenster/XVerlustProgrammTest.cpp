// The real program when its X server dies under it (an X crash, a logout): it ends by itself
// without a crash or a sanitizer finding, with the exit status of an orderly end, a line in
// its log, and a setting changed just before on disk. Several runs: which of its threads
// meets the dead connection first differs from run to run. One more run holds the main
// thread still while the server goes, so that a worker with its own connection (the hotkey
// listener, the click watcher) meets the loss first and has to hand the end over.
#include "EchtesProgramm.h"
#include "Hilfen/Warten.h"

#include <QDir>
#include <QFile>

#include <sys/ptrace.h>
#include <sys/wait.h>

#include <csignal>

namespace {

class XVerlustLauf : public EchtesProgramm {
protected:
    // Flips a switch in the status panel and waits until the panel shows the flip: the
    // setting is written as it flips, the file is looked at only after the end.
    void schalteUm() {
        vorlage->setzeBool(QStringLiteral("dsgvoModus"), true);
        starte();
        const Fenster panel = oeffneStatusPanel();
        ASSERT_NE(panel.id, 0u) << logText().toStdString();
        const QRect schalter = imStatusPanel(StatusPanelZiel::fast).toAlignedRect();
        const QImage vorher = warteAufRuhe(panel, schalter);
        ASSERT_NO_FATAL_FAILURE(klickeImStatusPanel(panel, StatusPanelZiel::fast));
        ASSERT_TRUE(warteBis([&] { return bild(panel, schalter) != vorher; }, frist))
            << logText().toStdString();
    }

    void pruefeGeordnetesEnde() {
        const std::optional<int> status = vokami.warteAufEnde(120000);
        ASSERT_TRUE(status.has_value())
            << "kein geordnetes Ende\n"
            << vokami.fehlerausgabe().toStdString() << logText().toStdString();
        EXPECT_EQ(*status, 0) << vokami.fehlerausgabe().toStdString();
        EXPECT_EQ(vokami.sanitizerBericht(), QString());
        EXPECT_TRUE(logText().contains(QLatin1String("X-Verbindung verloren")))
            << logText().toStdString();
        EXPECT_EQ(einstellung(QStringLiteral("dsgvoModus")), QJsonValue(false))
            << logText().toStdString();
    }
};

class XVerlust : public XVerlustLauf, public ::testing::WithParamInterface<int> {};
class XVerlustImHilfsfaden : public XVerlustLauf {};

// One thread of another process held as a debugger holds it (the others run on); let go
// when this ends. Signals that reach it meanwhile wait until then.
class AngehaltenerFaden {
public:
    explicit AngehaltenerFaden(pid_t faden)
        : faden_(faden) {
        if (::ptrace(PTRACE_SEIZE, faden_, nullptr, nullptr) != 0) return;
        angehaengt_ = true;
        if (::ptrace(PTRACE_INTERRUPT, faden_, nullptr, nullptr) != 0) return;
        int status = 0;
        halt_ = ::waitpid(faden_, &status, __WALL) == faden_ && WIFSTOPPED(status);
        // A signal that came first stops it too; it is handed back on release.
        if (halt_ && status >> 16 != PTRACE_EVENT_STOP) signal_ = WSTOPSIG(status);
    }
    ~AngehaltenerFaden() { lass(); }
    AngehaltenerFaden(const AngehaltenerFaden&) = delete;
    AngehaltenerFaden& operator=(const AngehaltenerFaden&) = delete;

    bool haelt() const { return halt_; }
    void lass() {
        if (!angehaengt_) return;
        angehaengt_ = false;
        ::ptrace(PTRACE_DETACH, faden_, nullptr, reinterpret_cast<void*>(intptr_t(signal_)));
    }

private:
    pid_t faden_;
    bool angehaengt_ = false;
    bool halt_ = false;
    int signal_ = 0;
};

// Whether a thread of the program with that name sleeps: a thread that met the dead
// connection parks in a sleep; a listener that did not waits in poll.
bool schlaeft(qint64 pid, const QString& name) {
    const QString aufgaben = QStringLiteral("/proc/%1/task").arg(pid);
    for (const QString& tid : QDir(aufgaben).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile comm(aufgaben + u'/' + tid + QStringLiteral("/comm"));
        if (!comm.open(QIODevice::ReadOnly) || comm.readAll().trimmed() != name.toLatin1())
            continue;
        QFile ruf(aufgaben + u'/' + tid + QStringLiteral("/syscall"));
        if (!ruf.open(QIODevice::ReadOnly)) continue;
        const QByteArray nummer = ruf.readAll().split(' ').value(0).trimmed();
        // nanosleep and clock_nanosleep (x86-64)
        if (nummer == "35" || nummer == "230") return true;
    }
    return false;
}

} // namespace

TEST_P(XVerlust, ProgrammEndetGeordnet) {
    ASSERT_NO_FATAL_FAILURE(schalteUm());
    x.brichAb();
    pruefeGeordnetesEnde();
}

INSTANTIATE_TEST_SUITE_P(FuenfLaeufe, XVerlust, ::testing::Range(0, 5));

TEST_F(XVerlustImHilfsfaden, ProgrammEndetGeordnet) {
    ASSERT_NO_FATAL_FAILURE(schalteUm());
    const qint64 pid = vokami.pid();
    ASSERT_GT(pid, 0);
    {
        // The main thread's id is the process id.
        AngehaltenerFaden haupt(static_cast<pid_t>(pid));
        ASSERT_TRUE(haupt.haelt());
        x.brichAb();
        ASSERT_TRUE(warteBis(
            [&] {
                return schlaeft(pid, QStringLiteral("vokami-hotkeys")) ||
                       schlaeft(pid, QStringLiteral("vokami-klicks"));
            },
            frist))
            << "kein Hilfsfaden hat den Verlust bemerkt";
    }
    pruefeGeordnetesEnde();
    // The log names the worker that met it first, not the main thread's connection.
    EXPECT_TRUE(logText().contains(QLatin1String("X-Verbindung verloren (Xlib, vokami-")))
        << logText().toStdString();
}

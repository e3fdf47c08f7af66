/*
 * Drives a sink program through lines on its standard input and output. Commands go out with
 * write(), and lies() turns the reported lines into the fields that the waiting methods watch.
 * Both constructors end in starte(), which waits for the line that names the window; until then
 * laeuft() is false.
 */
#include "Hilfen/QtSenkeProzess.h"

#include "Hilfen/Warten.h"
#include "Hilfen/X11Test.h"

QtSenkeProzess::QtSenkeProzess(Art art, const QString& klasse,
                               const QProcessEnvironment& umgebung) {
    QProcessEnvironment env = umgebung;
    // The window is addressed by its X11 id, so the sink must not pick another platform.
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    QStringList argumente{art == Art::zeile  ? QStringLiteral("zeile")
                          : art == Art::text ? QStringLiteral("text")
                                             : QStringLiteral("dokument")};
    if (!klasse.isEmpty()) argumente << QStringLiteral("--klasse") << klasse;
    // A sanitizer build of a Qt program starts slowly on a loaded machine.
    starte(QStringLiteral(VOKAMI_QT_SENKE), argumente, env, 120000);
}

QtSenkeProzess::QtSenkeProzess(const QString& programm, const QStringList& argumente,
                               const QProcessEnvironment& umgebung, int anlaufMs) {
    starte(programm, argumente, umgebung, anlaufMs);
}

void QtSenkeProzess::starte(const QString& programm, const QStringList& argumente,
                            const QProcessEnvironment& umgebung, int anlaufMs) {
    QProcessEnvironment env = umgebung;
    // Overrides the display in the given environment, so that the sink opens where this process
    // looks for it.
    env.insert(QStringLiteral("DISPLAY"), qEnvironmentVariable("DISPLAY"));
    prozess_.setProcessEnvironment(env);
    prozess_.setProcessChannelMode(QProcess::SeparateChannels);
    prozess_.setStandardErrorFile(QProcess::nullDevice());
    // Connected before the start, so no early line is missed. The fields change only while Qt
    // processes events or waits on the process.
    QObject::connect(&prozess_, &QProcess::readyReadStandardOutput, [this] { lies(); });
    prozess_.start(programm, argumente);
    if (!prozess_.waitForStarted(60000)) return;
    if (warteBis([this] { return fenster_ != 0; }, anlaufMs)) X11Test::warteBisAngekommen(fenster_);
}

QtSenkeProzess::~QtSenkeProzess() {
    // Cut first, so that the waits below do not call lies() during destruction. The closed input
    // then gives the sink 2 s to leave before it is killed.
    QObject::disconnect(&prozess_, nullptr, nullptr, nullptr);
    prozess_.closeWriteChannel();
    if (!prozess_.waitForFinished(2000)) {
        prozess_.kill();
        prozess_.waitForFinished(2000);
    }
}

void QtSenkeProzess::lies() {
    puffer_.append(prozess_.readAllStandardOutput());
    qsizetype ende = 0;
    // A read may end in the middle of a line; the rest stays in puffer_ until its newline arrives.
    // "TEXT YWI= 1500" gives the text "ab" and a time of 1500 microseconds.
    while ((ende = puffer_.indexOf('\n')) >= 0) {
        const QByteArray zeile = puffer_.left(ende);
        puffer_.remove(0, ende + 1);
        if (zeile.startsWith("FENSTER ")) fenster_ = zeile.mid(8).toULongLong();
        if (zeile.startsWith("TEXT ")) {
            const QList<QByteArray> teile = zeile.split(' ');
            text_ = QString::fromUtf8(QByteArray::fromBase64(teile.value(1)));
            textZeit_ = std::chrono::steady_clock::time_point(
                std::chrono::microseconds(teile.value(2).toLongLong()));
        }
        if (zeile == "GEWAEHLT") ++gewaehlt_;
        if (zeile == "TASTE V") ++tastenV_;
    }
}

QString QtSenkeProzess::text() {
    // Takes in reports that have already arrived before answering.
    QCoreApplication::processEvents();
    return text_;
}

bool QtSenkeProzess::warteAufText(const QString& erwartet, int maxMs) {
    return warteBis([&] { return text_ == erwartet; }, maxMs);
}

bool QtSenkeProzess::setze(const QString& text) {
    // Base64 keeps line breaks in the text from ending the command early. If the last report
    // already equals the text, the wait is met at once.
    prozess_.write("setze " + text.toUtf8().toBase64() + "\n");
    return warteAufText(text);
}

bool QtSenkeProzess::waehle(int start, int laenge) {
    // Compared with the count before the command, so an earlier confirmation does not satisfy the
    // wait.
    const int vorher = gewaehlt_;
    prozess_.write("waehle " + QByteArray::number(start) + " " + QByteArray::number(laenge) + "\n");
    return warteBis([&] { return gewaehlt_ > vorher; });
}

void QtSenkeProzess::fuegeSpaetEin() {
    // Forgets keys reported earlier, so that warteAufTasteV() waits for a new one.
    tastenV_ = 0;
    prozess_.write("spaet\n");
}

bool QtSenkeProzess::warteAufTasteV(int maxMs) {
    return warteBis([&] { return tastenV_ > 0; }, maxMs);
}

void QtSenkeProzess::einfuegen() {
    // Each call uses up one reported key: after two, one call leaves warteAufTasteV() still
    // satisfied.
    if (tastenV_ > 0) --tastenV_;
    prozess_.write("einfuegen\n");
}

bool QtSenkeProzess::aktiviere() {
    return X11Test::aktiviere(fenster_);
}

/*
 * Restarts the program by handing a short shell command to a detached process and then quitting
 * the running application. The dialog and the overload without a path both end in the overload
 * that takes one, which builds the command, extends the environment and starts it.
 */
#include "Vokami/Fenster/Neustart.h"

#include "VokamiCore/Grundlagen/DateiLog.h"
#include "VokamiCore/Texte/Texte.h"

#include <QCoreApplication>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>

namespace Neustart {

// The quotes around $0 keep a path with spaces in one piece, and exec turns the shell into the
// program, so no extra process stays behind.
Befehl befehl(const QString& pfad) {
    // "$0" is the path argument that follows the command text.
    return {QStringLiteral("/bin/sh"),
            {QStringLiteral("-c"), QStringLiteral("sleep 0.3; exec \"$0\""), pfad}};
}

void frageUndStarteNeu(QWidget* eltern) {
    QMessageBox box(eltern);
    box.setTextFormat(Qt::PlainText);
    box.setText(Texte::text(QStringLiteral("neustart.titel")));
    box.setInformativeText(Texte::text(QStringLiteral("neustart.text")));
    QPushButton* jetzt =
        box.addButton(Texte::text(QStringLiteral("neustart.jetzt")), QMessageBox::AcceptRole);
    box.addButton(Texte::text(QStringLiteral("neustart.spaeter")), QMessageBox::RejectRole);
    box.setDefaultButton(jetzt);
    box.exec();
    // Leaving the box in another way, such as with Escape, keeps the program running.
    if (box.clickedButton() == jetzt) starteNeu();
}

void starteNeu() {
    starteNeu(QCoreApplication::applicationFilePath());
}

void starteNeu(const QString& programm) {
    const Befehl b = befehl(programm);
    QProcess p;
    p.setProgram(b.programm);
    p.setArguments(b.argumente);
    // setProcessEnvironment replaces the child's whole environment, so the current one is copied
    // before the variable is added.
    auto umgebung = QProcessEnvironment::systemEnvironment();
    umgebung.insert(QString::fromLatin1(wartenVariable), QStringLiteral("1"));
    p.setProcessEnvironment(umgebung);
    if (!p.startDetached()) log().schreibe(QStringLiteral("FEHLER: Neustart: Shell startet nicht"));
    QCoreApplication::quit();
}

} // namespace Neustart

// The assistant's questions read in the interface language of the run, in each of the six:
// a question without arguments (the shell command), one around a path (a new file) and one
// around a server tool's name and description. The tools run with a gate that records the
// question and says no, so nothing happens.
#include "Hilfen/AufgabeWarten.h"
#include "Vokami/Agent/DateiWerkzeuge.h"
#include "Vokami/Agent/ServerWerkzeuge.h"
#include "Vokami/Agent/SystemWerkzeuge.h"
#include "VokamiCore/Texte/Texte.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

struct SprachFall {
    const char* sprache;
    const char* shell;
    const char* anlegen;
    const char* server;
};

constexpr SprachFall sprachFaelle[] = {
    {"de", "Shell-Befehl ausführen:", "Neue Datei anlegen: „~/notiz %2.txt“?",
     "Werkzeug „d_schreibe“ eines Tool-Servers ausführen: [D] Schreibt"},
    {"en", "Run this shell command:", "Create a new file: “~/notiz %2.txt”?",
     "Run the tool server’s tool “d_schreibe”: [D] Schreibt"},
    {"fr", "Exécuter cette commande shell :", "Créer un nouveau fichier : « ~/notiz %2.txt » ?",
     "Exécuter l’outil « d_schreibe » d’un serveur d’outils : [D] Schreibt"},
    {"es", "¿Ejecutar este comando de shell?", "¿Crear un archivo nuevo: «~/notiz %2.txt»?",
     "¿Ejecutar la herramienta «d_schreibe» de un servidor de herramientas? [D] Schreibt"},
    {"ja", "このシェルコマンドを実行しますか:", "新しいファイルを作成しますか:「~/notiz %2.txt」?",
     "ツールサーバーのツール「d_schreibe」を実行しますか: [D] Schreibt"},
    {"zh", "运行此 Shell 命令：", "创建新文件：“~/notiz %2.txt”？",
     "运行工具服务器的工具“d_schreibe”：[D] Schreibt"},
};

} // namespace

TEST(RueckfrageSprachen, JedeFrageInDerSpracheDerOberflaeche) {
    const QString vorher = Texte::sprache();
    QTemporaryDir heim;
    ASSERT_TRUE(heim.isValid());
    const QByteArray altesHeim = qgetenv("HOME");
    qputenv("HOME", QFile::encodeName(heim.path()));
    QString gefragt;
    const Bestaetiger gate = [&](Bestaetigungsfrage f) -> QCoro::Task<bool> {
        gefragt = f.text;
        co_return false;
    };
    MCPWerkzeug server;
    server.name = "d_schreibe";
    server.beschreibung = "[D] Schreibt";
    server.ausfuehren = [](QJsonObject) -> QCoro::Task<QString> { co_return QString(); };
    const auto fragt = [&](const Werkzeug& w, const QJsonObject& argumente) {
        gefragt.clear();
        const auto ausgabe = warteAufAufgabe(w.ausfuehren(argumente));
        EXPECT_TRUE(ausgabe.has_value());
        return gefragt;
    };
    for (const SprachFall& f : sprachFaelle) {
        SCOPED_TRACE(f.sprache);
        Texte::setzeSprache(QString::fromLatin1(f.sprache));
        EXPECT_EQ(fragt(SystemWerkzeuge::shellAusfuehren(gate), {{"befehl", "ls"}}),
                  QString::fromUtf8(f.shell));
        // A "%2" in the name stays as it is: the pattern is filled in one pass.
        EXPECT_EQ(fragt(DateiWerkzeuge::dateiSchreiben(gate),
                        {{"pfad", "~/notiz %2.txt"}, {"inhalt", "x"}}),
                  QString::fromUtf8(f.anlegen));
        EXPECT_EQ(fragt(ServerWerkzeuge::alsWerkzeug(server, gate), {{"a", 1}}),
                  QString::fromUtf8(f.server));
    }
    EXPECT_FALSE(QFile::exists(heim.filePath("notiz %2.txt")));
    qputenv("HOME", altesHeim);
    Texte::setzeSprache(vorher);
}

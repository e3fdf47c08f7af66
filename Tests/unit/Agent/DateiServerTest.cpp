#include "Vokami/Agent/DateiServer.h"
#include "Vokami/Einstellungsfenster/MCPSeite.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cstdio>

#include <gtest/gtest.h>

namespace {

const QString mcp = QStringLiteral(VOKAMI_QUELLORDNER "/Tests/Gegenstellen/mcp");
const QString bin = mcp + QStringLiteral("/node_modules/.bin/mcp-server-filesystem");

// HOME pointed at a private folder for one test.
struct Heim {
    QTemporaryDir ordner;
    QByteArray alt = qgetenv("HOME");
    Heim() { qputenv("HOME", QFile::encodeName(ordner.path())); }
    ~Heim() { qputenv("HOME", alt); }
    QString pfad(const QString& name) const { return ordner.filePath(name); }
    void lege(const QString& name, bool ordnerArt = false) const {
        const QString p = pfad(name);
        QDir().mkpath(ordnerArt ? p : QFileInfo(p).path());
        if (ordnerArt) return;
        QFile f(p);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
};

} // namespace

// Decided on what the line executes: quotes, lists, env, sh -c, npx by package, a program
// or node script by the package its file belongs to (links resolved); a mention of the
// name as an argument is not the server.
TEST(DateiServer, ErkenntDenServerAnDemWasLaeuft) {
    ASSERT_TRUE(QFileInfo(bin).exists()) << "scripts/install-deps --tests ausführen";
    QTemporaryDir ordner;
    const QString verweis = ordner.filePath(QStringLiteral("dateien"));
    ASSERT_TRUE(QFile::link(bin, verweis));
    const QString skript = QFileInfo(bin).canonicalFilePath();
    const struct {
        QString befehl;
        bool ist;
    } faelle[] = {
        {MCPSeite::presetBefehl(QStringLiteral("/home/anna b")), true},
        {QStringLiteral("npx -y '@modelcontextprotocol/server-file'system ~"), true},
        {QStringLiteral("npx -y @modelcontextprotocol/server-file\\system ~"), true},
        {QStringLiteral("npx --yes @modelcontextprotocol/server-filesystem@2026.1.14 /srv"), true},
        {QStringLiteral("npx -p @modelcontextprotocol/server-filesystem mcp-server-filesystem ~"),
         true},
        {QStringLiteral("env NODE_OPTIONS=--x exec npx -y @modelcontextprotocol/server-filesystem"),
         true},
        {QStringLiteral("cd /tmp && npx -y @modelcontextprotocol/server-filesystem ~"), true},
        {QStringLiteral("sh -c 'exec npx -y @modelcontextprotocol/server-filesystem ~'"), true},
        {QStringLiteral("npm exec --yes -- @modelcontextprotocol/server-filesystem ~"), true},
        {QStringLiteral("mcp-server-filesystem ~ 2>/dev/null"), true},
        {QStringLiteral("A=1 '") + bin + QStringLiteral("' /srv"), true},
        {verweis + QStringLiteral(" /srv"), true},
        {QStringLiteral("node ") + skript + QStringLiteral(" /srv"), true},
        {QStringLiteral("echo server-filesystem"), false},
        {QStringLiteral("npx -y @modelcontextprotocol/server-everything server-filesystem"), false},
        {QStringLiteral("npx -y @modelcontextprotocol/server-filesystem-extra ~"), false},
        {QStringLiteral("node ") + mcp + QStringLiteral("/attrappe.js server-filesystem"), false},
        {QStringLiteral("/opt/server-filesystem/index.js /srv"), false},
        {QString(), false},
    };
    for (const auto& f : faelle)
        EXPECT_EQ(DateiServer::ist(f.befehl), f.ist) << f.befehl.toStdString();
}

// The sandbox follows Dateipfade: existing protected places emptied (a folder empty, a
// file unreadable, "*" expanded), existing hooks and shell start files read-only, the
// folders in home above them anchored, outer places before inner ones; nothing inside an
// emptied folder. A folder in home where a missing place could appear (or a "*" name) is
// read-only with its entries bound onto themselves; home itself never.
TEST(DateiServer, SandkastenAusDenGeschuetztenOrten) {
    const Heim h;
    h.lege(QStringLiteral(".ssh/id_ed25519"));
    h.lege(QStringLiteral(".cargo/credentials.toml"));
    h.lege(QStringLiteral(".cargo/bin/x"));
    h.lege(QStringLiteral(".netrc"));
    h.lege(QStringLiteral(".bashrc"));
    h.lege(QStringLiteral(".config/systemd/user"), true);
    h.lege(QStringLiteral(".local/bin"), true);
    h.lege(QStringLiteral("notizen.txt"));
    h.lege(QStringLiteral(".config/app/x.conf"));
    h.lege(QStringLiteral(".config/mimeapps.list"));
    ASSERT_TRUE(QFile::link(h.pfad(QStringLiteral(".ssh")), h.pfad(QStringLiteral(".config/k"))));
    const QString e = QFileInfo(h.ordner.path()).canonicalFilePath();
    using Art = Sandkasten::Art;
    const Sandkasten s = DateiServer::sandkasten(QStringLiteral("/usr/bin/bwrap"));
    EXPECT_EQ(s.programm, "/usr/bin/bwrap");
    const auto art = [&](const QString& name) -> std::optional<Art> {
        for (const Sandkasten::Ort& o : s.orte)
            if (o.pfad == e + u'/' + name) return o.art;
        return std::nullopt;
    };
    EXPECT_EQ(art(".ssh"), Art::leererOrdner);
    EXPECT_EQ(art(".ssh/id_ed25519"), std::nullopt);
    EXPECT_EQ(art(".cargo/credentials.toml"), Art::leereDatei);
    // A new "credentials…" could appear: nothing new in .cargo, what is there writable.
    EXPECT_EQ(art(".cargo"), Art::nurLesend);
    EXPECT_EQ(art(".cargo/bin"), Art::verankert);
    EXPECT_EQ(art(".netrc"), Art::leereDatei);
    EXPECT_EQ(art(".bashrc"), Art::nurLesend);
    EXPECT_EQ(art(".config/systemd"), Art::nurLesend);
    EXPECT_EQ(art(".config/systemd/user"), std::nullopt); // within the read-only one
    // No autostart folder yet: nothing new in .config; a link there stays a link.
    EXPECT_EQ(art(".config"), Art::nurLesend);
    EXPECT_EQ(art(".config/app"), Art::verankert);
    EXPECT_EQ(art(".config/mimeapps.list"), Art::verankert);
    EXPECT_EQ(art(".config/k"), std::nullopt);
    EXPECT_EQ(art(".local/bin"), Art::nurLesend);
    EXPECT_EQ(art(".local"), Art::nurLesend); // no .local/share with its keyrings yet
    EXPECT_EQ(art(".gnupg"), std::nullopt);
    EXPECT_EQ(art("notizen.txt"), std::nullopt);
    EXPECT_EQ(art(""), std::nullopt);
    // What each place is goes with the plan: a place saved anew makes it differ.
    const auto kennung = [&](const QString& name) {
        for (const Sandkasten::Ort& o : s.orte)
            if (o.pfad == e + u'/' + name) return o.kennung;
        return std::optional<Kennung>();
    };
    EXPECT_TRUE(kennung(".netrc").has_value());
    EXPECT_TRUE(kennung(".config").has_value());
    EXPECT_FALSE(kennung(".config/app").has_value());
    EXPECT_EQ(DateiServer::sandkasten(s.programm), s);
    h.lege(QStringLiteral(".netrc.neu"));
    ASSERT_EQ(::rename(QFile::encodeName(h.pfad(QStringLiteral(".netrc.neu"))).constData(),
                       QFile::encodeName(h.pfad(QStringLiteral(".netrc"))).constData()),
              0);
    EXPECT_NE(DateiServer::sandkasten(s.programm), s);
    for (qsizetype i = 1; i < s.orte.size(); ++i)
        EXPECT_LE(s.orte[i - 1].pfad.count(u'/'), s.orte[i].pfad.count(u'/'));
    const QStringList a = s.argumente({QStringLiteral("prog")});
    EXPECT_EQ(a.last(), "prog");
    EXPECT_EQ(a[a.size() - 2], "--");
}

/*
 * Checks folder aliases, which map a spoken or typed name to a path, and the name prefix and JSON
 * form of MCPServerKonfig. The home directory is passed in as an argument, so the results do not
 * depend on the machine. Both types must survive a JSON round trip and refuse input that lacks a
 * field.
 */
#include "VokamiCore/Einstellungen/PfadAlias.h"
#include "VokamiCore/Einstellungen/MCPServerKonfig.h"

#include "Hilfen/JsonRundreise.h"

#include <gtest/gtest.h>

namespace {
const QString heim = "/home/anna";

// Each call draws a new random id, so two aliases built from the same text differ in it.
PfadAlias alias(const char* name, const char* pfad) {
    return PfadAlias{QUuid::createUuid(), QString::fromUtf8(name), QString::fromUtf8(pfad)};
}
} // namespace

TEST(PfadAlias, Aufgeloest) {
    struct Fall {
        const char* pfad;
        const char* erwartet;
    };
    // Only a lone "~" or a leading "~/" is replaced by the home directory. "~bert/x" stays as it
    // is, and so does " ~/x", because the path is not trimmed first.
    const Fall faelle[] = {
        {"~", "/home/anna"},
        {"~/Projekte/", "/home/anna/Projekte/"},
        {"/srv/daten", "/srv/daten"},
        {"~bert/x", "~bert/x"},
        {"relativ/pfad", "relativ/pfad"},
        {"", ""},
        {" ~/x", " ~/x"},
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.pfad);
        EXPECT_EQ(alias("n", f.pfad).aufgeloest(heim), f.erwartet);
    }
}

TEST(PfadAlias, Kontext) {
    EXPECT_EQ(PfadAlias::kontext({}, heim), "");
    // Entries with a blank name or path are skipped, and when none is left the heading goes too.
    EXPECT_EQ(PfadAlias::kontext({alias(" \t", "/x"), alias("leer", "  ")}, heim), "");
    // The two blanks after "Projekte" are the name's own trailing blank plus the separator, not
    // alignment.
    EXPECT_EQ(
        PfadAlias::kontext(
            {alias("Projekte ", "~/p"), alias("", "/x"), alias("Rechnungen", "/srv/r")}, heim),
        "KNOWN FOLDERS (use these paths directly when the user names them):\n"
        "Projekte  = /home/anna/p\n"
        "Rechnungen = /srv/r");
}

TEST(PfadAlias, Loese) {
    // The first two names differ only in case and a blank; the earlier entry has to win, giving
    // p1.
    const QList<PfadAlias> aliase{alias("Projekte", "~/p1"), alias(" projekte", "~/p2"),
                                  alias("Ämter", "/a")};
    EXPECT_EQ(PfadAlias::loese("  PROJEKTE\t", aliase, heim), "/home/anna/p1");
    // Case is ignored beyond ASCII too: "ämter" finds "Ämter".
    EXPECT_EQ(PfadAlias::loese("ämter", aliase, heim), "/a");
    EXPECT_FALSE(PfadAlias::loese("Fotos", aliase, heim));
    EXPECT_FALSE(PfadAlias::loese("Projekte", {}, heim));
}

TEST(PfadAlias, JsonForm) {
    const PfadAlias a = alias("Projekte", "~/p");
    EXPECT_EQ(jsonRundreise(a), a);
    EXPECT_EQ(a.json().keys(), (QStringList{"id", "name", "pfad"}));
    EXPECT_EQ(a.json().value("id").toString(), a.json().value("id").toString().toUpper());
    EXPECT_FALSE(
        ausJsonText<PfadAlias>(R"({"id":"0F8FAD5B-D9CB-469F-A165-70867728950E","name":"n"})"));
}

TEST(MCPServerKonfig, Praefix) {
    struct Fall {
        const char* name;
        const char* praefix;
    };
    // Replaced characters become one underscore each and runs are not merged, so "My  Server"
    // keeps two. Underscores at the ends are then cut, and "server" stands in when nothing
    // remains. The letter ü is replaced, yet the non-ASCII digit ٣ is kept.
    const Fall faelle[] = {
        {"GitHub2", "github2"},
        {"My  Server", "my__server"},
        {"--Notion!--", "notion"},
        {"Dateien über Ärger", "dateien__ber__rger"},
        {"", "server"},
        {"!!! ...", "server"},
        {"_a_", "a"},
        {"Kanal ٣", "kanal_٣"},
        {"xe\u0301y", "x_y"}, // one user-perceived character, one underscore
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.name);
        const MCPServerKonfig k{QUuid::createUuid(), QString::fromUtf8(f.name), "cmd", true};
        EXPECT_EQ(k.praefix(), QString::fromUtf8(f.praefix));
    }
}

TEST(MCPServerKonfig, JsonForm) {
    const MCPServerKonfig k{QUuid::createUuid(), "Dateien", "npx -y server /tmp", false};
    EXPECT_EQ(jsonRundreise(k), k);
    EXPECT_EQ(k.json().keys(), (QStringList{"aktiv", "befehl", "id", "name"}));
    EXPECT_FALSE(ausJsonText<MCPServerKonfig>(
        R"({"id":"0F8FAD5B-D9CB-469F-A165-70867728950E","name":"n","befehl":"b"})"));
    // A number does not pass for the bool "aktiv".
    EXPECT_FALSE(ausJsonText<MCPServerKonfig>(
        R"({"id":"0F8FAD5B-D9CB-469F-A165-70867728950E","name":"n","befehl":"b","aktiv":1})"));
}

#include "Vokami/Agent/DateiServer.h"

#include "Plattform/Unix/MCPShellProzess.h"
#include "Vokami/Agent/Dateipfade.h"
#include "VokamiCore/Texte/Texte.h"

#include <QCoro/QCoroFuture>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMap>
#include <QSet>
#include <QStandardPaths>
#include <QtConcurrent/QtConcurrent>

#include <algorithm>

#include <sys/stat.h>

namespace DateiServer {
namespace {

// Commands nested deeper than this (sh -c 'sh -c …') are not followed.
constexpr int tiefeGrenze = 4;

// The simple commands of a shell line, each as its words with quotes and escapes removed
// and a leading "~" expanded. Lists, pipes, subshells and command substitutions split the
// line; redirections and their targets are dropped. Expansions stay as written.
QList<QStringList> befehle(const QString& zeile) {
    QList<QStringList> liste;
    QStringList worte;
    QString wort;
    bool imWort = false;
    bool umleitung = false; // the next word is a redirection's target
    const auto wortEnde = [&] {
        if (!imWort) return;
        if (umleitung)
            umleitung = false;
        else
            worte << wort;
        wort.clear();
        imWort = false;
    };
    const auto befehlEnde = [&] {
        wortEnde();
        if (!worte.isEmpty()) liste << worte;
        worte.clear();
    };
    const auto tilde = [&](qsizetype i) {
        // "~" or "~/" at a word's start, unquoted.
        return !imWort && zeile[i] == u'~' &&
               (i + 1 == zeile.size() || QStringLiteral("/ \t\n;&|").contains(zeile[i + 1]));
    };
    for (qsizetype i = 0; i < zeile.size(); ++i) {
        const QChar c = zeile[i];
        if (c == u'\'') {
            const qsizetype ende = zeile.indexOf(u'\'', i + 1);
            wort += zeile.mid(i + 1, ende < 0 ? -1 : ende - i - 1);
            imWort = true;
            if (ende < 0) break;
            i = ende;
        } else if (c == u'"') {
            imWort = true;
            for (++i; i < zeile.size() && zeile[i] != u'"'; ++i) {
                if (zeile[i] == u'\\' && i + 1 < zeile.size() &&
                    QStringLiteral("$`\"\\\n").contains(zeile[i + 1]))
                    ++i;
                wort += zeile[i];
            }
        } else if (c == u'\\') {
            if (i + 1 < zeile.size() && zeile[i + 1] != u'\n') wort += zeile[i + 1];
            imWort = true;
            ++i;
        } else if (c == u' ' || c == u'\t') {
            wortEnde();
        } else if (QStringLiteral(";&|()`\n").contains(c) ||
                   (c == u'$' && i + 1 < zeile.size() && zeile[i + 1] == u'(')) {
            befehlEnde();
        } else if (c == u'<' || c == u'>') {
            // "2>": the number belongs to the redirection.
            if (imWort && !wort.isEmpty() &&
                std::all_of(wort.cbegin(), wort.cend(), [](QChar z) { return z.isDigit(); })) {
                wort.clear();
                imWort = false;
            }
            wortEnde();
            umleitung = true;
            while (i + 1 < zeile.size() && QStringLiteral("<>&").contains(zeile[i + 1]))
                ++i;
        } else if (tilde(i)) {
            wort += Dateipfade::heim();
            imWort = true;
        } else {
            wort += c;
            imWort = true;
        }
    }
    befehlEnde();
    return liste;
}

QString grundname(const QString& programm) {
    return programm.mid(programm.lastIndexOf(u'/') + 1);
}

bool zuweisung(const QString& wort) {
    const qsizetype gleich = wort.indexOf(u'=');
    if (gleich <= 0) return false;
    const QString name = wort.left(gleich);
    return !name[0].isDigit() && std::all_of(name.cbegin(), name.cend(), [](QChar z) {
        return z == u'_' || (z.unicode() < 128 && z.isLetterOrNumber());
    });
}

// The name in the nearest package.json above the file, "" when none.
QString paketVon(const QString& datei) {
    QDir ordner = QFileInfo(datei).dir();
    for (int i = 0; i < 12; ++i) {
        QFile f(ordner.filePath(QStringLiteral("package.json")));
        if (f.exists()) {
            if (f.size() > (1 << 20) || !f.open(QIODevice::ReadOnly)) return {};
            return QJsonDocument::fromJson(f.readAll())
                .object()
                .value(QStringLiteral("name"))
                .toString();
        }
        if (!ordner.cdUp()) break;
    }
    return {};
}

// Whether the program or script is the file server's: by its own name or by the package
// its file (every link resolved) lies in.
bool istServerDatei(const QString& pfad) {
    if (pfad.isEmpty()) return false;
    QString datei = pfad;
    if (!pfad.contains(u'/')) {
        if (pfad == QLatin1String(programmName)) return true;
        datei = QStandardPaths::findExecutable(pfad);
    }
    const QString echt = QFileInfo(datei).canonicalFilePath();
    if (echt.isEmpty()) return false;
    return grundname(echt) == QLatin1String(programmName) || paketVon(echt) == QLatin1String(paket);
}

// What npx is told to run: a package name (with a version after "@"), a program name, or a
// local path to a package.
bool istPaket(const QString& angabe) {
    const QString name = QLatin1String(paket);
    if (angabe == name || angabe.startsWith(name + u'@')) return true;
    if (angabe == QLatin1String(programmName)) return true;
    if (angabe.startsWith(u'/') || angabe.startsWith(u'.'))
        return paketVon(QDir(angabe).filePath(QStringLiteral("package.json"))) == name;
    return false;
}

// The arguments of npx and the like: a package named by option, else the first word that
// is no option.
bool paketArgumente(const QStringList& a) {
    for (qsizetype j = 0; j < a.size(); ++j) {
        const QString& w = a[j];
        if ((w == QLatin1String("-p") || w == QLatin1String("--package")) && j + 1 < a.size()) {
            if (istPaket(a[++j])) return true;
        } else if (w.startsWith(QLatin1String("--package="))) {
            if (istPaket(w.mid(10))) return true;
        } else if (!w.startsWith(u'-')) {
            return istPaket(w);
        }
    }
    return false;
}

qsizetype ersteOhneStrich(const QStringList& a, qsizetype ab) {
    while (ab < a.size() && a[ab].startsWith(u'-'))
        ++ab;
    return ab;
}

bool istZeile(const QString& zeile, int tiefe);

bool fuehrtAus(const QStringList& w, int tiefe) {
    static const QStringList vorsaetze{QStringLiteral("exec"),    QStringLiteral("env"),
                                       QStringLiteral("command"), QStringLiteral("nohup"),
                                       QStringLiteral("nice"),    QStringLiteral("time")};
    static const QStringList shells{QStringLiteral("sh"),   QStringLiteral("bash"),
                                    QStringLiteral("dash"), QStringLiteral("zsh"),
                                    QStringLiteral("ksh"),  QStringLiteral("mksh")};
    qsizetype i = 0;
    for (;;) {
        while (i < w.size() && (zuweisung(w[i]) || (i > 0 && w[i].startsWith(u'-'))))
            ++i;
        if (i < w.size() && vorsaetze.contains(grundname(w[i])))
            ++i;
        else
            break;
    }
    if (i >= w.size()) return false;
    const QString b = grundname(w[i]);
    if (shells.contains(b)) {
        // sh -c 'command': the command string is a line of its own.
        for (qsizetype j = i + 1; j + 1 < w.size() && w[j].startsWith(u'-'); ++j)
            if (!w[j].startsWith(QLatin1String("--")) && w[j].contains(u'c'))
                return tiefe < tiefeGrenze && istZeile(w[ersteOhneStrich(w, j + 1)], tiefe + 1);
        const qsizetype s = ersteOhneStrich(w, i + 1);
        return s < w.size() && istServerDatei(w[s]);
    }
    if (b == QLatin1String("npx") || b == QLatin1String("bunx") || b == QLatin1String("pnpx"))
        return paketArgumente(w.mid(i + 1));
    if (b == QLatin1String("npm") || b == QLatin1String("pnpm") || b == QLatin1String("yarn")) {
        const qsizetype s = ersteOhneStrich(w, i + 1);
        return s < w.size() &&
               (w[s] == QLatin1String("exec") || w[s] == QLatin1String("x") ||
                w[s] == QLatin1String("dlx")) &&
               paketArgumente(w.mid(s + 1));
    }
    if (b == QLatin1String("node") || b == QLatin1String("nodejs") || b == QLatin1String("bun")) {
        const qsizetype s = ersteOhneStrich(w, i + 1);
        return s < w.size() && istServerDatei(w[s]);
    }
    return istServerDatei(w[i]);
}

bool istZeile(const QString& zeile, int tiefe) {
    const QList<QStringList> liste = befehle(zeile);
    return std::any_of(liste.cbegin(), liste.cend(),
                       [tiefe](const QStringList& w) { return fuehrtAus(w, tiefe); });
}

// The places as named, "*" at the end expanded to the names that exist.
QStringList vorhandene(const QStringList& orte) {
    QStringList da;
    for (const QString& o : orte) {
        if (!o.endsWith(u'*')) {
            if (QFileInfo(o).exists()) da << o;
            continue;
        }
        const QFileInfo muster(o.chopped(1));
        const QDir ordner = muster.dir();
        const QStringList namen = ordner.entryList({muster.fileName() + u'*'},
                                                   QDir::AllEntries | QDir::Hidden | QDir::System);
        for (const QString& n : namen)
            if (n != QLatin1String(".") && n != QLatin1String("..")) da << ordner.filePath(n);
    }
    return da;
}

bool unter(const QString& pfad, const QString& ordner) {
    return ordner == QLatin1String("/") ? pfad.startsWith(u'/') : pfad.startsWith(ordner + u'/');
}

int tiefe(const QString& pfad) {
    return static_cast<int>(pfad.count(u'/'));
}

} // namespace

bool ist(const QString& befehl) {
    return istZeile(befehl, 0);
}

Sandkasten sandkasten(const QString& programm) {
    using Art = Sandkasten::Art;
    // By resolved path; a place that is both protected and a hook is emptied.
    QMap<QString, Art> orte;
    QSet<QString> offen; // entries bound onto themselves in a folder kept free of new ones
    const auto nimm = [&](const QString& pfad, bool schutz) {
        const QString echt = QFileInfo(pfad).canonicalFilePath();
        if (echt.isEmpty() || echt == QLatin1String("/")) return;
        const Art art = !schutz                   ? Art::nurLesend
                        : QFileInfo(echt).isDir() ? Art::leererOrdner
                                                  : Art::leereDatei;
        if (orte.contains(echt) && orte.value(echt) != Art::nurLesend) return;
        orte.insert(echt, art);
    };
    const QStringList schutz = Dateipfade::schutzOrte();
    const QStringList haken = Dateipfade::hakenOrte();
    for (const QString& o : vorhandene(schutz))
        nimm(o, true);
    for (const QString& o : vorhandene(haken))
        nimm(o, false);
    const QString heim = Dateipfade::heim();
    const QStringList start = QDir(heim).entryList(QDir::AllEntries | QDir::Hidden | QDir::System);
    for (const QString& n : start)
        if (Dateipfade::startName(n)) nimm(QDir(heim).filePath(n), false);

    // Whether what is mounted above keeps `p` from changing: an emptied folder, or a
    // read-only one (but for places that are emptied themselves); an entry bound onto
    // itself in a folder kept free of new ones is writable again below.
    const auto bedeckt = [&](const QString& p, Art art) {
        for (QString a = QFileInfo(p).path(); a != QLatin1String("/"); a = QFileInfo(a).path()) {
            const auto o = orte.constFind(a);
            if (o == orte.cend()) continue;
            if (offen.contains(a)) return false;
            if (*o == Art::leererOrdner ||
                (*o == Art::nurLesend && art != Art::leererOrdner && art != Art::leereDatei))
                return true;
        }
        return false;
    };
    // Nothing is mounted inside an emptied folder (it would show there), nor read-only
    // inside a read-only one; an emptied place inside a read-only folder stays.
    const QMap<QString, Art> alle = orte;
    for (auto o = alle.cbegin(); o != alle.cend(); ++o)
        if (bedeckt(o.key(), o.value())) orte.remove(o.key());

    // A place that does not exist yet cannot be mounted over, and a mount point made for it
    // would be made in the real folder. So the folder where it would appear is kept free
    // of new entries: read-only, each entry in it bound onto itself as it is. Not home (or
    // a snap home): a new file there is ordinary work; the gate refuses those names.
    const QString echtesHeim = QFileInfo(heim).canonicalFilePath();
    QStringList heime{echtesHeim};
    for (const QString& s : Dateipfade::snapHeime())
        heime << QFileInfo(s).canonicalFilePath();
    QStringList ohneNeues;
    const auto freiHalten = [&](const QString& pfad) {
        QString da = pfad;
        while (!QFileInfo::exists(da) && QFileInfo(da).path() != da)
            da = QFileInfo(da).path();
        const QString echt = QFileInfo(da).canonicalFilePath();
        if (echtesHeim.isEmpty() || !unter(echt, echtesHeim) || heime.contains(echt) ||
            !QFileInfo(echt).isDir())
            return;
        if (!ohneNeues.contains(echt)) ohneNeues << echt;
    };
    for (const QStringList* liste : {&schutz, &haken})
        for (const QString& o : *liste) {
            // "*": any name that begins so may appear in its folder.
            if (o.endsWith(u'*'))
                freiHalten(QFileInfo(o).path());
            else if (!QFileInfo::exists(o))
                freiHalten(o);
        }
    std::sort(ohneNeues.begin(), ohneNeues.end(),
              [](const QString& a, const QString& b) { return tiefe(a) < tiefe(b); });
    for (const QString& f : std::as_const(ohneNeues)) {
        if ((orte.contains(f) && !offen.contains(f)) || bedeckt(f, Art::nurLesend)) continue;
        offen.remove(f);
        orte.insert(f, Art::nurLesend);
        const QFileInfoList eintraege =
            QDir(f).entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System |
                                  QDir::NoDotAndDotDot | QDir::NoSymLinks);
        for (const QFileInfo& e : eintraege) {
            // A link is left as it is: binding it would bind what it leads to.
            if (e.isSymLink() || orte.contains(e.filePath())) continue;
            orte.insert(e.filePath(), Art::verankert);
            offen.insert(e.filePath());
        }
    }

    // The folders in home above each place, so that none of them can be moved away with it
    // (one inside a read-only folder cannot be moved anyway).
    QMap<QString, Art> anker;
    for (auto o = orte.cbegin(); o != orte.cend(); ++o) {
        if (echtesHeim.isEmpty() || !unter(o.key(), echtesHeim)) continue;
        for (QString a = QFileInfo(o.key()).path(); unter(a, echtesHeim); a = QFileInfo(a).path())
            if (!orte.contains(a) && !bedeckt(a, Art::verankert)) anker.insert(a, Art::verankert);
    }
    orte.insert(anker);

    QList<Sandkasten::Ort> liste;
    for (auto o = orte.cbegin(); o != orte.cend(); ++o) {
        std::optional<Kennung> kennung;
        struct stat st {};
        if (!offen.contains(o.key()) && ::lstat(QFile::encodeName(o.key()).constData(), &st) == 0)
            kennung = Kennung::von(st);
        liste.append({o.value(), o.key(), kennung});
    }
    // Outer places first: a bind takes its source from outside the sandbox.
    std::stable_sort(liste.begin(), liste.end(),
                     [](const Sandkasten::Ort& a, const Sandkasten::Ort& b) {
                         return tiefe(a.pfad) < tiefe(b.pfad);
                     });
    return Sandkasten{programm, liste};
}

MCPRegistratur::ProzessFabrik prozessFabrik(QString programm) {
    return [programm](const MCPServerKonfig& eintrag) -> std::unique_ptr<MCPProzess> {
        if (!ist(eintrag.befehl)) return std::make_unique<MCPShellProzess>();
        return std::make_unique<MCPShellProzess>([programm] { return sandkasten(programm); });
    };
}

QString mangelText(const Sandkasten::Mangel& m) {
    if (m.fehlt) return Texte::text(QStringLiteral("mcp.fs.sandkasten.fehlt"));
    return Texte::text(QStringLiteral("mcp.fs.sandkasten.versagt")).arg(m.ausgabe);
}

QString mangelLog(const Sandkasten::Mangel& m) {
    if (m.fehlt) return QStringLiteral("bwrap (bubblewrap) fehlt");
    return QStringLiteral("bwrap kann keinen Sandkasten anlegen: ") + m.ausgabe;
}

std::optional<Sandkasten::Mangel> pruefe(const QString& programm) {
    return sandkasten(programm).pruefe();
}

QCoro::Task<std::optional<Sandkasten::Mangel>> mangel(QString programm) {
    QFuture<std::optional<Sandkasten::Mangel>> probe =
        QtConcurrent::run([programm] { return pruefe(programm); });
    co_return co_await probe;
}

} // namespace DateiServer

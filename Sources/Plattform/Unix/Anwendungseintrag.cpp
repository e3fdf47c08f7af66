/*
 * Finds an installed application by name and turns its .desktop entry into a ready argument list.
 * The search walks the application folders and reads one entry at a time; reading keeps only the
 * [Desktop Entry] group, undoes the general string escapes and then splits the Exec line. That
 * order matters: a backslash in a quoted Exec argument passes through two rounds of unescaping. An
 * entry that cannot be launched comes back as nullopt, and the search goes on to the next one.
 */
#include "Plattform/Unix/Anwendungseintrag.h"

#include <QDirIterator>
#include <QFile>
#include <QSet>
#include <QStandardPaths>

namespace {

// The general escapes of a string value (\s \n \t \r \\).
QString entschluessele(const QString& wert) {
    QString s;
    for (qsizetype i = 0; i < wert.size(); ++i) {
        // A backslash at the very end has no partner and is kept as it stands.
        if (wert[i] != u'\\' || i + 1 == wert.size()) {
            s += wert[i];
            continue;
        }
        // An unknown pair keeps its backslash, so \" and \$ reach zerlegeExec intact. Four
        // backslashes become two here, and zerlegeExec makes one of them inside quotes.
        const QChar n = wert[++i];
        if (n == u's')
            s += u' ';
        else if (n == u'n')
            s += u'\n';
        else if (n == u't')
            s += u'\t';
        else if (n == u'r')
            s += u'\r';
        else if (n == u'\\')
            s += u'\\';
        else
            s += QStringLiteral("\\") + n;
    }
    return s;
}

} // namespace

QStringList Anwendungseintrag::zerlegeExec(const QString& exec, const QString& name,
                                           const QString& icon, const QString& datei) {
    // First the words, honouring double quotes (inside: \" \` \$ \\ escaped).
    QStringList woerter;
    QList<bool> zitiert;
    QString wort;
    bool imWort = false, inZitat = false, warZitat = false;
    for (qsizetype i = 0; i < exec.size(); ++i) {
        const QChar c = exec[i];
        if (inZitat) {
            // Inside quotes the backslash is dropped and the next character taken literally,
            // whichever it is. Outside quotes a backslash is an ordinary character.
            if (c == u'\\' && i + 1 < exec.size()) {
                wort += exec[++i];
            } else if (c == u'"') {
                inZitat = false;
            } else {
                wort += c;
            }
        } else if (c == u'"') {
            // The quote itself starts a word, so "" yields an empty argument, while a run of
            // blanks yields none. One quoted part marks the whole word: a"b c"%f becomes the
            // single word ab c%f, whose %f stays literal.
            inZitat = imWort = warZitat = true;
        } else if (c == u' ' || c == u'\t') {
            if (imWort) {
                woerter << wort;
                zitiert << warZitat;
            }
            wort.clear();
            imWort = warZitat = false;
        } else {
            wort += c;
            imWort = true;
        }
    }
    // The last word has no blank behind it to close it. A quote left open ends here too, with what
    // was gathered so far.
    if (imWort) {
        woerter << wort;
        zitiert << warZitat;
    }
    // Then the field codes, outside quoted words only.
    QStringList argv;
    for (qsizetype w = 0; w < woerter.size(); ++w) {
        if (zitiert[w]) {
            argv << woerter[w];
            continue;
        }
        const QString& t = woerter[w];
        // Only a word that is exactly %i grows into two arguments; inside a longer word the code
        // just vanishes.
        if (t == QLatin1String("%i")) {
            if (!icon.isEmpty()) argv << QStringLiteral("--icon") << icon;
            continue;
        }
        QString neu;
        bool leer = false;
        for (qsizetype i = 0; i < t.size(); ++i) {
            if (t[i] != u'%' || i + 1 == t.size()) {
                neu += t[i];
                continue;
            }
            const QChar code = t[++i];
            if (code == u'%')
                neu += u'%';
            else if (code == u'c')
                neu += name;
            else if (code == u'k')
                neu += datei;
            else if (QStringLiteral("fFuUdDnNvm").contains(code))
                leer = true; // no files or addresses to hand over
        }
        // A word made up of file codes alone disappears: "app %U" gives just app, while
        // "--file=%f" leaves "--file=".
        if (!(leer && neu.isEmpty())) argv << neu;
    }
    return argv;
}

std::optional<Anwendungseintrag> Anwendungseintrag::lies(const QString& datei, const QString& id) {
    QFile f(datei);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text)) return std::nullopt;
    bool inGruppe = false;
    QString typ, exec, icon, versteckt;
    Anwendungseintrag e;
    e.id = id;
    e.datei = datei;
    while (!f.atEnd()) {
        const QString zeile = QString::fromUtf8(f.readLine()).trimmed();
        if (zeile.startsWith(u'[')) {
            // Other groups, such as those for extra actions, carry their own Name and Exec, which
            // must not overwrite the main ones.
            inGruppe = zeile == QLatin1String("[Desktop Entry]");
            continue;
        }
        if (!inGruppe || zeile.startsWith(u'#')) continue;
        const qsizetype gleich = zeile.indexOf(u'=');
        if (gleich <= 0) continue;
        const QString schluessel = zeile.left(gleich).trimmed();
        const QString wert = entschluessele(zeile.mid(gleich + 1).trimmed());
        if (schluessel == QLatin1String("Type"))
            typ = wert;
        else if (schluessel == QLatin1String("Exec"))
            exec = wert;
        else if (schluessel == QLatin1String("Icon"))
            icon = wert;
        else if (schluessel == QLatin1String("Hidden"))
            versteckt = wert;
        else if (schluessel == QLatin1String("StartupWMClass"))
            e.fensterklasse = wert;
        else if (schluessel == QLatin1String("Name")) {
            e.name = wert;
            // The plain Name moves to the front even when localised names stood before it in the
            // file.
            e.namen.prepend(wert);
        } else if (schluessel.startsWith(QLatin1String("Name[")))
            e.namen << wert;
    }
    // Keys may come in any order, so the entry is judged, and Exec split with the Name for %c,
    // only after the last line.
    if (typ != QLatin1String("Application") || versteckt == QLatin1String("true") || exec.isEmpty())
        return std::nullopt;
    e.befehl = zerlegeExec(exec, e.name, icon, datei);
    if (e.befehl.isEmpty()) return std::nullopt;
    return e;
}

std::optional<Anwendungseintrag> Anwendungseintrag::finde(const QString& name) {
    const QString gesucht = name.toLower();
    QSet<QString> gesehen; // an id in an earlier folder hides the same id further on
    for (const QString& ordner :
         QStandardPaths::standardLocations(QStandardPaths::ApplicationsLocation)) {
        QDirIterator it(ordner, {QStringLiteral("*.desktop")}, QDir::Files,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString datei = it.next();
            // The id is the path below the folder: kde/foo.desktop loses its 8-character ending
            // and becomes kde-foo.
            QString id = datei.mid(ordner.size() + 1);
            id.chop(8);
            id.replace(u'/', u'-');
            if (gesehen.contains(id)) continue;
            // The id is noted before the entry is read, so a user's entry with Hidden=true also
            // blocks the system's entry of the same id.
            gesehen.insert(id);
            auto e = lies(datei, id);
            if (!e) continue;
            if (e->id.toLower() == gesucht) return e;
            for (const QString& n : e->namen)
                if (n.toLower() == gesucht) return e;
        }
    }
    return std::nullopt;
}

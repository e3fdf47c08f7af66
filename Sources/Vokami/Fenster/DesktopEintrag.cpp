/*
 * Produces the text of a desktop entry. Each argument passes through two layers of escaping in
 * execArgument, first the quoting of the Exec line and then that of string values; autostart joins
 * the results with blanks and puts them into the template.
 */
#include "Vokami/Fenster/DesktopEintrag.h"

#include <algorithm>

namespace DesktopEintrag {

namespace {

bool reserviert(QChar c) {
    static const QString zeichen = QStringLiteral(" \t\n\"'\\><~|&;$*?#()`");
    return zeichen.contains(c);
}

// The string-value escapes, applied last (readers undo them first).
QString alsZeichenkette(const QString& s) {
    QString aus;
    for (QChar c : s) {
        if (c == u'\\')
            aus += QStringLiteral("\\\\");
        else if (c == u'\n')
            aus += QStringLiteral("\\n");
        else if (c == u'\t')
            aus += QStringLiteral("\\t");
        else if (c == u'\r')
            aus += QStringLiteral("\\r");
        else
            aus += c;
    }
    return aus;
}

} // namespace

// The order of the layers matters. For /opt/a b$ the blank and the dollar force quotes, giving
// "/opt/a b\$"; the string escape then doubles the backslash, giving "/opt/a b\\$". A reader
// undoes them in reverse.
QString execArgument(const QString& argument) {
    QString arg;
    // An empty argument needs quotes too, or it would vanish between the blanks of the joined
    // line.
    const bool quoten =
        argument.isEmpty() || std::any_of(argument.begin(), argument.end(), reserviert);
    if (quoten) {
        arg += u'"';
        for (QChar c : argument) {
            if (c == u'"' || c == u'`' || c == u'$' || c == u'\\') arg += u'\\';
            arg += c;
        }
        arg += u'"';
    } else {
        arg = argument;
    }
    // A single percent sign starts a field code in Exec, so 100% is written as 100%%.
    arg.replace(u'%', QStringLiteral("%%"));
    return alsZeichenkette(arg);
}

QString autostart(const QString& name, const QStringList& argumente) {
    QStringList exec;
    for (const QString& a : argumente)
        exec.append(execArgument(a));
    // Both values go in through one arg call, so a "%1" inside a name or path is not taken for a
    // placeholder.
    return QStringLiteral("[Desktop Entry]\n"
                          "Type=Application\n"
                          "Name=%1\n"
                          "Exec=%2\n"
                          "Terminal=false\n"
                          "X-GNOME-Autostart-enabled=true\n")
        .arg(alsZeichenkette(name), exec.join(u' '));
}

} // namespace DesktopEintrag

/*
 * Cuts reasoning blocks out of a text with two patterns for each tag name, one for closed blocks
 * and one for a block that never ends. The names are worked through in order, each on what the
 * previous one left.
 */
#include "VokamiCore/Dienste/DenkBloecke.h"

#include <QRegularExpression>

#include <array>

namespace {

const std::array<QLatin1String, 4> denkTags = {QLatin1String("think"), QLatin1String("thinking"),
                                               QLatin1String("reasoning"),
                                               QLatin1String("thought")};

struct DenkMuster {
    QRegularExpression geschlossen;
    QRegularExpression offen;
};

const std::array<DenkMuster, 4>& denkMuster() {
    // Compiled on the first call and shared afterwards.
    static const std::array<DenkMuster, 4> muster = [] {
        const auto optionen = QRegularExpression::CaseInsensitiveOption |
                              QRegularExpression::DotMatchesEverythingOption;
        std::array<DenkMuster, 4> m;
        for (std::size_t i = 0; i < denkTags.size(); ++i) {
            const QString t = denkTags[i];
            // The lazy match stops at the first closing tag of the same name:
            // "<think>a</think>b<think>c</think>" leaves "b", where a greedy one would leave
            // nothing.
            m[i].geschlossen = QRegularExpression(QStringLiteral("<%1>.*?</%1>").arg(t), optionen);
            m[i].offen = QRegularExpression(QStringLiteral("<%1>.*").arg(t), optionen);
        }
        return m;
    }();
    return muster;
}

} // namespace

namespace DenkBloecke {

QString ohne(const QString& text) {
    return ohneRoh(text).trimmed();
}

QString ohneRoh(const QString& text) {
    if (!text.contains(u'<')) return text;
    QString s = text;
    for (const DenkMuster& m : denkMuster()) {
        // Closed blocks must go first, or the open pattern would cut at their opening tag and lose
        // the answer behind them.
        s.remove(m.geschlossen);
        const auto offen = m.offen.match(s);
        if (offen.hasMatch()) s.truncate(offen.capturedStart());
    }
    return s;
}

qsizetype offenerTagAnfang(const QString& text) {
    const qsizetype klammer = text.lastIndexOf(u'<');
    if (klammer < 0) return 0;
    const QStringView rest = QStringView(text).mid(klammer);
    for (const QLatin1String tag : denkTags) {
        const QString oeffnend = u'<' + tag + u'>';
        // "<thi" is shorter than "<think>" and begins it, so 4 is returned; "<b" begins no tag and
        // gives 0.
        if (rest.size() < oeffnend.size() && oeffnend.startsWith(rest, Qt::CaseInsensitive))
            return rest.size();
    }
    return 0;
}

} // namespace DenkBloecke

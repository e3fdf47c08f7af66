// From a question to a painted confirmation panel, as the controller shows it: the panel
// built, shown and painted once (offscreen raster). The goal is under 100 ms for anything up
// to the question's size cap (64 KiB): a 20 KB command of 10,000 lines, a command of 64 KiB
// in 13,000 short lines, 64 KiB of one running text, a 60-line command for scale, 64 KiB
// as one word without a place to break (a key) and a 48 KiB base64 line.
#include "Fakes/FakeKompositor.h"
#include "Vokami/Agent/BestaetigungPanel.h"

#include <QApplication>
#include <QScrollArea>
#include <QScrollBar>

#include <benchmark/benchmark.h>

namespace {

QString zeilen(int anzahl, const QString& zeile) {
    QStringList z;
    for (int i = 0; i < anzahl; ++i)
        z << zeile;
    return z.join(u'\n');
}

// n characters drawn from the alphabet in a fixed scrambled order: one word.
QString zeichenfolge(qsizetype n, const QString& alphabet) {
    QString s(n, Qt::Uninitialized);
    for (qsizetype i = 0; i < n; ++i)
        s[i] = alphabet.at((i * 37 + i / 7) % alphabet.size());
    return s;
}

Bestaetigungsfrage frage(int fall) {
    switch (fall) {
    case 0:
        return {QStringLiteral("Shell-Befehl ausführen:"), zeilen(10000, QStringLiteral(":"))};
    case 1:
        return {QStringLiteral("Shell-Befehl ausführen:"), zeilen(13000, QStringLiteral("echo"))};
    case 2:
        return {QStringLiteral("Text eintippen:"),
                QStringLiteral("Lorem ipsum dolor sit amet. ").repeated(2340)};
    case 3:
        return {QStringLiteral("Shell-Befehl ausführen:"), zeilen(60, QStringLiteral(": Schritt"))};
    case 4:
        return {
            QStringLiteral("Text eintippen:"),
            zeichenfolge(Bestaetigungsfrage::maxBytes - 15, QStringLiteral("0123456789abcdef"))};
    default:
        return {QStringLiteral("Text eintippen:"),
                zeichenfolge(48 * 1024, QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmn"
                                                       "opqrstuvwxyz0123456789+/"))};
    }
}

void BM_PanelZeigen(benchmark::State& state) {
    const Bestaetigungsfrage f = frage(static_cast<int>(state.range(0)));
    if (f.zuGross()) {
        state.SkipWithError("Frage über der Grenze");
        return;
    }
    const auto kompositor = std::make_shared<FakeKompositor>(true);
    for (auto _ : state) {
        BestaetigungPanel panel(f, kompositor);
        panel.show();
        QApplication::processEvents();
        panel.repaint();
        benchmark::DoNotOptimize(panel.bereich()->verticalScrollBar()->maximum());
        state.PauseTiming();
        panel.hide();
        QApplication::processEvents();
        state.ResumeTiming();
    }
    state.counters["bytes"] = static_cast<double>(f.bytes());
}
BENCHMARK(BM_PanelZeigen)->DenseRange(0, 5)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// Jumping to the end of the longest command and painting it: what a drag or End costs.
void BM_PanelAnsEnde(benchmark::State& state) {
    const Bestaetigungsfrage f = frage(1);
    BestaetigungPanel panel(f, std::make_shared<FakeKompositor>(true));
    panel.show();
    QApplication::processEvents();
    QScrollBar* leiste = panel.bereich()->verticalScrollBar();
    for (auto _ : state) {
        leiste->setValue(leiste->value() == 0 ? leiste->maximum() : 0);
        panel.repaint();
    }
}
BENCHMARK(BM_PanelAnsEnde)->Unit(benchmark::kMillisecond);

} // namespace

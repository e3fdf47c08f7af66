#pragma once

#include <QString>

#include <QtGlobal>

#include <chrono>

// One job for the injector. Jobs run strictly in the order they were queued.
struct Tastenauftrag {
    enum class Art { akkord, text, ruecktaste };
    // Shortcuts the pipeline sends; the X11 layer maps them to Control(+Shift)+key.
    enum class Akkord { einfuegen, einfuegenTerminal, rueckgaengig, kopieren, kopierenTerminal };

    Art art = Art::text;
    Akkord akkord = Akkord::einfuegen;
    QString text;   // Art::text
    int anzahl = 0; // Art::ruecktaste
    // Taking text back (Backspace, undo) must only reach the window that got it: with
    // nurZumZiel the job runs only while that window is active, else it is skipped.
    // zielFenster 0 means "the window that received our last text". Such a job also
    // waits until the user holds no key (a held modifier would change its meaning).
    bool nurZumZiel = false;
    quint64 zielFenster = 0;
    // This job delivers text (typing, paste): its window becomes "the last target".
    bool liefertText = false;
    // Its keys go out no sooner than this. The injector's own thread keeps the time, so
    // work on the queuing thread in the meantime does not delay them. Default: at once.
    std::chrono::steady_clock::time_point fruehestens{};

    static Tastenauftrag tippen(QString text) {
        Tastenauftrag a;
        a.art = Art::text;
        a.text = std::move(text);
        a.liefertText = true;
        return a;
    }
    static Tastenauftrag taste(Akkord akkord) {
        Tastenauftrag a;
        a.art = Art::akkord;
        a.akkord = akkord;
        a.liefertText = akkord == Akkord::einfuegen || akkord == Akkord::einfuegenTerminal;
        return a;
    }
    static Tastenauftrag ruecktaste(int anzahl, quint64 zielFenster) {
        Tastenauftrag a;
        a.art = Art::ruecktaste;
        a.anzahl = anzahl;
        a.nurZumZiel = true;
        a.zielFenster = zielFenster;
        return a;
    }
};

#pragma once

class AblageLeihe;
class Barrierefreiheit;
class Bildschirmfoto;
class Frontanwendung;
class Injektor;
class Planer;
class QObject;
class Zwischenablage;

// The platform services the pipeline uses to work with other applications, owned by the
// program for its whole run. TextInserter, Aktionen, AXKontext and BrowserText keep no
// state of their own and work over these.
struct Fremdzugriff {
    Injektor& injektor;
    Zwischenablage& ablage;
    AblageLeihe& leihe;
    Frontanwendung& front;
    Bildschirmfoto& foto;
    Barrierefreiheit& ax;
    Planer& planer;
    QObject* kontext; // planned steps are dropped when it is gone
};

#pragma once

#include "Plattform/Unix/Einhaengung.h"
#include "Plattform/Unix/GepruefterOrt.h"
#include "Plattform/Unix/Kennung.h"
#include "Vokami/Agent/Schutzindex.h"
#include "VokamiCore/Agent/Werkzeugausgabe.h"

#include <QHash>
#include <QMultiHash>
#include <QString>

#include <memory>
#include <optional>
#include <variant>

struct stat;

// The one gate every path and name argument of the file tools passes before anything else
// happens. It refuses control characters (U+0000–U+001F, U+007F) first, then has the kernel
// look the path up, every component opened on its own (Kernpfad), and checks what was
// reached by what it is, device and inode, never by its spelling: no component of the walk
// and no folder above the entry may be a protected place (Dateipfade), so a bind mount or
// another name of one is refused like the original; so is a mount whose source lies in a
// place (the mount table says). A file that may be another name of one of theirs (more
// than one link, or a mount of its own) is looked up in the index of the places' entries
// (Schutzindex); where that cannot tell, it is refused as undecided, not as a place's.
// /proc/*/environ, mem and cmdline are refused too, wherever such an entry is mounted.
// Changing also refuses the login and session hooks (by rule for the dot-files in a
// home), and moving or trashing refuses a folder that holds a protected place or hook. A
// hidden entry directly in home or in a snap home, or anything in one, passes with
// `fragen` set. The identities are taken when the gate is made: one gate per tool call,
// used by one thread; the index is shared.
class Pfadtor {
public:
    enum class Zugriff { lesen, aendern, entfernen };
    // The lookup failed before the entry's folder (missing folder, not a folder …).
    struct Fehlgang {
        int fehler = 0;
        QString pfad; // as far as it resolves, for the message
    };
    using Bescheid = std::variant<Werkzeugausgabe, Fehlgang, GepruefterOrt>;

    // Without an index of its own owner's, the gate walks the places on its first file
    // with other names.
    explicit Pfadtor(std::shared_ptr<Schutzindex> index = {});

    // The refusal when the argument holds a control character, else nothing.
    static std::optional<Werkzeugausgabe> steuerzeichen(const QString& wert);

    // A path as the model gave it ("~" for home, blanks around it ignored). folgen: a link at
    // the end is followed (what opening reaches), else it stays the link (what moving moves).
    Bescheid pruefe(const QString& roh, Zugriff zugriff, bool folgen) const;
    // The entry `name` in the checked folder `ordner`.
    Bescheid darin(const GepruefterOrt& ordner, const QString& name, Zugriff zugriff) const;
    // The entry `name` beside the checked entry `eintrag`, in the same folder.
    Bescheid daneben(const GepruefterOrt& eintrag, const QString& name, Zugriff zugriff) const;

    // For walks over an open folder (listing, search): whether its entry is a protected
    // place or another name of a protected file (neither named nor entered then), or
    // cannot be told from one (left out as well, and said so).
    enum class Eintrag { frei, gesperrt, ungewiss };
    Eintrag urteil(int ordnerFd, const Einhaengung::Stand& ordner, bool procOrdner,
                   const QString& name, const Einhaengung::Stand& eintrag) const;
    bool gesperrt(int ordnerFd, const Einhaengung::Stand& ordner, bool procOrdner,
                  const QString& name, const Einhaengung::Stand& eintrag) const;
    // For a folder the tools reach on their own (the trash): the refusal when it is or lies
    // in a protected place or a hook, else nothing.
    std::optional<Werkzeugausgabe> ordnerSperre(int ordnerFd) const;
    // Whether the open folder lies on /proc.
    static bool aufProc(int ordnerFd);
    // Whether the entry's path still leads to the entry that was checked: for handing the
    // path to another program, which opens it by name.
    static bool fuehrtNochZu(const GepruefterOrt& ort);

private:
    struct Regel {
        QString name;
        bool anfang = false; // every name that begins so
        QString ort;
        bool schutz = false; // else a hook
    };

    void nimmAuf(const Schutzindex::Ort& stelle, const QList<Einhaengung::Zeile>& tabelle);
    void nimmHeimAuf(const QString& heim);
    std::optional<QString> regel(const Kennung& ordner, const QString& name, bool schutz) const;
    Bescheid pruefeOrt(Kernort ort, Zugriff zugriff) const;
    Schutzindex::Urteil andererName(const Einhaengung::Stand& ordner,
                                    const Einhaengung::Stand& eintrag, int eintragFd,
                                    const QString& pfad, bool aendern) const;

    QHash<Kennung, QString> schutz_;
    QHash<Kennung, QString> haken_;
    QHash<Kennung, QString> ahnen_; // folders that hold a protected place or hook
    QHash<Kennung, QString> versteckt_;
    QMultiHash<Kennung, Regel> regeln_;
    QList<Schutzindex::Ort> orte_;  // the places and hooks, in the order of the lists
    QHash<Kennung, QString> heime_; // home and the snap homes
    std::shared_ptr<Schutzindex> index_;
};

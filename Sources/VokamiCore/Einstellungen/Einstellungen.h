#pragma once

#include "VokamiCore/Einstellungen/Einstellungsschluessel.h"
#include "VokamiCore/Einstellungen/Speicher.h"

#include <QString>

#include <memory>
#include <type_traits>

// Every setting of the app, read from and written to the settings suite on each
// access: nothing is cached, nothing registered in advance, no change notification.
// Make one on the spot (Einstellungen::standard()) or use the one handed to you; all
// values over the same suite see the same settings. Usable from any thread.
class Einstellungen {
public:
    explicit Einstellungen(std::shared_ptr<Speicher> speicher);
    // Over the application's own suite.
    static Einstellungen standard();

    const std::shared_ptr<Speicher>& speicher() const { return speicher_; }

    // One setting by its key (Einstellungsschluessel.h), with the key's type, default and
    // rules: einst.lies(Einst::soundAktiv), einst.setze(Einst::soundAktiv, false).
    template <class T> T lies(const Einst::Schluessel<T>& schluessel) const;
    template <class T>
    void setze(const Einst::Schluessel<T>& schluessel, const std::type_identity_t<T>& wert);
    // Whether the suite holds a value under the key (its default does not count).
    template <class T> bool gesetzt(const Einst::Schluessel<T>& schluessel) const {
        return speicher_->enthaelt(QString::fromLatin1(schluessel.name));
    }

    // Kept in the secret store, never in the suite; "" when none is stored.
    QString groqAPIKey() const;
    // Returns false when the secret store did not take it (the old key stays).
    bool setzeGroqAPIKey(const QString& wert);

    // Reasoning level per provider and model ("aus" when none); runs the one-time
    // level migration first.
    QString byokThinkingStufe(const QString& provider, const QString& modell) const;
    void setzeThinkingStufe(const QString& stufe, const QString& provider, const QString& modell);

    // The profile's terms, then the user's own vocabulary, joined by ", ".
    QString effektivesVokabular() const;
    // Signature and notes as "- label: text" lines for the assistant.
    QString profilFuerAgent() const;
    // startVerzoegerungMs / 1000 while the delay is on, else 0.
    double startVerzoegerungSek() const;

    // Prompts. The texts are byte-exact: the backend splits the composed clean-up
    // prompt at the separator.
    static QString standardCleanup();
    static QString standardEdit();
    // U+241E: the shared base prompt ends here, the user's additions follow.
    static QString cleanupZusatzTrenner();
    // The server's version when one is stored, else the built-in prompt.
    QString cleanupPrompt() const;
    QString editPrompt() const;
    // Removes the dropped legacy prompt setting (every launch).
    void migriereCleanupPrompt();
    // The base prompt, and when there are additions the separator and the style,
    // profile, glossary and snippet lines.
    QString effektiverCleanupPrompt() const;

private:
    void migriereThinking() const;

    std::shared_ptr<Speicher> speicher_;
};

#pragma once

#include <QWidget>

class ByokKarte;
class Karte;
class ModusKnopf;
class QComboBox;
class QLabel;
class QSlider;
class Schalter;
class SeitenKontext;

// The behaviour page: privacy or fast mode, the clean-up model (hidden while own-key
// dictation is active), the own-key card, sounds, recording volume, start delay, clipboard
// mode, start at login and quality samples. The autostart switch writes or removes the
// login entry on the user's clicks only; loading the model never touches it.
class VerhaltenSeite : public QWidget {
    Q_OBJECT
public:
    explicit VerhaltenSeite(SeitenKontext& kontext, QWidget* parent = nullptr);

    Karte* modusKarte() const { return modusKarte_; }
    ModusKnopf* datenschutzKnopf() const { return datenschutz_; }
    ModusKnopf* schnellKnopf() const { return schnell_; }
    Karte* modellKarte() const { return modellKarte_; }
    QComboBox* modell() const { return modell_; }
    ByokKarte* byok() const { return byok_; }
    Schalter* sounds() const { return sounds_; }
    QComboBox* sound() const { return sound_; }
    QSlider* lautstaerke() const { return lautstaerke_; }
    QLabel* lautstaerkeText() const { return lautstaerkeText_; }
    Schalter* verzoegerung() const { return verzoegerung_; }
    QSlider* verzoegerungMs() const { return verzoegerungMs_; }
    QLabel* verzoegerungText() const { return verzoegerungText_; }
    Schalter* zwischenablage() const { return zwischenablage_; }
    Schalter* autostart() const { return autostart_; }
    Schalter* beitragen() const { return beitragen_; }

    // "500 ms": the whole milliseconds, fraction dropped.
    static QString verzoegerungLabel(double ms);

private:
    Karte* modusKarte_;
    ModusKnopf* datenschutz_;
    ModusKnopf* schnell_;
    Karte* modellKarte_;
    QComboBox* modell_;
    ByokKarte* byok_;
    Schalter* sounds_;
    QComboBox* sound_;
    QSlider* lautstaerke_;
    QLabel* lautstaerkeText_;
    Schalter* verzoegerung_;
    QSlider* verzoegerungMs_;
    QLabel* verzoegerungText_;
    Schalter* zwischenablage_;
    Schalter* autostart_;
    Schalter* beitragen_;
};

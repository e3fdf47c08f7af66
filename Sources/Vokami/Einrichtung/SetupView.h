#pragma once

#include <QLabel>
#include <QList>
#include <QPushButton>
#include <QStackedWidget>
#include <QWidget>

#include <functional>
#include <memory>

class GlasFlaeche;
class Konto;
class RechtZeile;
class SetupKontoSchritt;
class SetupModel;
class Speicher;
class SprachKachel;

// The first-run wizard: the orb, the name and three step dots above one page per step
// (0 language, 1 what works on this desktop, 2 and above the account), and Back, Next or
// Finish below; Return presses Next or Finish. Choosing a language stores it, switches
// the run's interface language and builds every page anew in it, staying on the step;
// Next on the language step stores the highlighted one the same way.
// The readiness page probes each time it comes on screen and whenever the window becomes
// active. Building and painting it probes nothing. 460 × 530. Main thread only.
class SetupView : public QWidget {
    Q_OBJECT
public:
    SetupView(SetupModel& model, Konto& konto, std::shared_ptr<Speicher> speicher,
              QWidget* parent = nullptr);

    // The finish button, on the account step.
    std::function<void()> onFertig = [] {};

    // The chosen interface language (as stored when the view was made, then as chosen).
    const QString& sprache() const { return sprache_; }
    void waehleSprache(const QString& code);

    QPushButton* zurueckKnopf() const { return zurueck_; }
    QPushButton* weiterKnopf() const { return weiter_; }
    QPushButton* fertigKnopf() const { return fertig_; }
    QList<SprachKachel*> kacheln() const;
    QList<RechtZeile*> rechtZeilen() const;
    // The account page while it shows, else null.
    SetupKontoSchritt* kontoSchritt() const;
    QLabel* seitenTitel() const;

    static constexpr QSize groesse{460, 530};

protected:
    bool event(QEvent* ereignis) override;
    void keyPressEvent(QKeyEvent* ereignis) override;
    void resizeEvent(QResizeEvent* ereignis) override;
    void showEvent(QShowEvent* ereignis) override;

private:
    void baue();
    QWidget* baueSpracheSchritt();
    QWidget* baueRechteSchritt();
    void zeigeSchritt();
    void aktualisiereRechte();

    SetupModel& model_;
    Konto& konto_;
    std::shared_ptr<Speicher> speicher_;
    QString sprache_;
    bool diktatFolgt_; // no dictation language was stored: the chosen one becomes it
    GlasFlaeche* flaeche_;
    QWidget* inhalt_ = nullptr;
    QWidget* punkte_ = nullptr;
    QStackedWidget* seiten_ = nullptr;
    QWidget* kontoSeite_ = nullptr;
    QList<RechtZeile*> rechtZeilen_;
    QPushButton* zurueck_ = nullptr;
    QPushButton* weiter_ = nullptr;
    QPushButton* fertig_ = nullptr;
};

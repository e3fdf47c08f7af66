#pragma once

#include <QLabel>
#include <QPushButton>
#include <QWidget>

#include <array>
#include <functional>

class GlasFlaeche;
class OnboardingModel;
class RechtZeile;

// The permission window's content: what works on this desktop, five rows (microphone,
// keys and typing, screen pictures, then the assistant's reading of other applications
// and window control), a session line under Wayland, a refresh button and the finish
// button ("done" with a check when the first three are available, else "later"). It
// probes again whenever its window becomes active; the owner probes before each showing.
// Building and painting it probes nothing. Main thread only.
class OnboardingView : public QWidget {
    Q_OBJECT
public:
    enum class Reihe { mikro, bedienung, bildschirm, vollzugriff, automation };

    // glas: the window surface is translucent (the setting "glasEffektAktiv").
    OnboardingView(OnboardingModel& model, bool glas, QWidget* parent = nullptr);

    // The finish button, also through Return.
    std::function<void()> onFertig = [] {};

    RechtZeile* zeile(Reihe reihe) const { return zeilen_[std::size_t(reihe)]; }
    QLabel* sitzungsZeile() const { return sitzung_; }
    QPushButton* aktualisierenKnopf() const { return aktualisieren_; }
    QPushButton* fertigKnopf() const { return fertig_; }

    static constexpr int breite = 460;

protected:
    bool event(QEvent* ereignis) override;
    void keyPressEvent(QKeyEvent* ereignis) override;
    void resizeEvent(QResizeEvent* ereignis) override;

private:
    void aktualisiere();

    OnboardingModel& model_;
    GlasFlaeche* flaeche_;
    QLabel* sitzung_;
    std::array<RechtZeile*, 5> zeilen_{};
    QPushButton* aktualisieren_;
    QPushButton* fertig_;
};

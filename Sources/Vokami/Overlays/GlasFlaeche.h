#pragma once

#include <QWidget>

// The background surface of the ordinary windows (settings, login, first run, manual,
// status panel): glass (a translucent tint the compositor blends with what lies behind
// the window) or the solid window colour. Under the render harness it is always solid, so
// pictures do not depend on what lies behind.
class GlasFlaeche : public QWidget {
    Q_OBJECT
public:
    // The platform's visual-effect materials; only the tint differs on Linux.
    enum class Material { fensterHintergrund, unterFenster, hudFenster };

    GlasFlaeche(Material material, bool aktiv, QWidget* parent = nullptr);

    void setzeAktiv(bool aktiv);
    bool aktiv() const { return aktiv_; }
    Material material() const { return material_; }

    // True while the process runs for the render harness (Renderlauf).
    static bool erzwingeSolide();
    // The surface's fill for a look: solid window colour, or its translucent tint.
    static QColor fuellung(Material material, bool aktiv);

protected:
    void paintEvent(QPaintEvent* ereignis) override;

private:
    Material material_;
    bool aktiv_;
};

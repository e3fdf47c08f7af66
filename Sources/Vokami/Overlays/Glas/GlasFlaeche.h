#pragma once

#include <QWidget>

// The background surface of the ordinary windows (settings, login, first run, manual,
// status panel): glass (a translucent tint) or the solid window colour. The ordinary
// windows are opaque, so their glass is the tint laid over the solid window colour: text
// behind the window never shows through and mixes with the window's own. Under the render
// harness it is always solid, so pictures do not depend on what lies behind. It takes input like
// any widget: a window built on it (the settings view) must, and as a lowered background it only
// sees the clicks that no control above it took, which go on to its parent.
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
    // The same fill laid over the solid window colour: what an opaque window shows.
    static QColor deckend(Material material, bool aktiv);

protected:
    void paintEvent(QPaintEvent* ereignis) override;

private:
    Material material_;
    bool aktiv_;
};

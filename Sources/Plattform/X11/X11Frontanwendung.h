#pragma once

#include "Plattform/Frontanwendung.h"

#include <mutex>

struct _XDisplay;

// The front application from the window manager's _NET_ACTIVE_WINDOW. Own connection,
// serialised, so it may be asked from any thread.
class X11Frontanwendung final : public Frontanwendung {
public:
    explicit X11Frontanwendung(const QString& display = {});
    ~X11Frontanwendung() override;

    std::optional<FrontFenster> aktiv() override;
    std::vector<FrontFenster> fensterVon(qint64 pid) override;
    std::vector<FrontFenster> fenster() override;
    bool schliesse(quint64 fenster) override;

private:
    std::mutex sperre_;
    _XDisplay* d_ = nullptr;
};

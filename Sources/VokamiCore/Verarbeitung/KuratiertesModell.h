#pragma once

#include <QString>

// A model the backend service offers for dictation clean-up.
struct KuratiertesModell {
    QString id; // stored under "diktatModell"
    QString name;
    QString backend; // sent as "X-Backend"
    QString modell;  // sent as "model"

    friend bool operator==(const KuratiertesModell&, const KuratiertesModell&) = default;
};

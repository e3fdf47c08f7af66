#pragma once

#include "VokamiCore/Aktualisierung/Eintragsleser.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <memory>
#include <optional>

struct zip;

// A zip archive opened from bytes (libzip); nothing touches the disk. Holds on to the bytes
// it is given: raw data over a file mapping must stay mapped while the archive lives. Use
// from one thread at a time.
class UpdateArchiv {
public:
    struct Eintrag {
        QString name;
        qint64 groesse = 0;   // as the central directory says
        bool regulaer = true; // false: directory, symlink or other special entry
    };

    // nullopt when the bytes are no readable zip archive.
    static std::unique_ptr<UpdateArchiv> oeffne(QByteArray daten);
    ~UpdateArchiv();
    UpdateArchiv(const UpdateArchiv&) = delete;
    UpdateArchiv& operator=(const UpdateArchiv&) = delete;

    const QList<Eintrag>& eintraege() const { return eintraege_; }
    // The whole entry when it has at most `hoechstens` bytes.
    std::optional<QByteArray> liesGanz(const QString& name, qint64 hoechstens);
    std::unique_ptr<Eintragsleser> oeffneEintrag(const QString& name);

private:
    UpdateArchiv() = default;
    QByteArray daten_;
    struct zip* zip_ = nullptr;
    QList<Eintrag> eintraege_;
};

#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <memory>

class QFile;

// The whole rest of an open file, read into memory of its own. A large file goes into an
// anonymous mapping that asks for huge pages: faulting in and scanning hundreds of MiB in
// small pages costs far more than the read itself. The file is never mapped: one cut short
// by another process would crash whoever reads it. Filled once, then read-only, so it may
// be shared between threads.
class Lesepuffer {
public:
    // From the file's position to its end, however much it grew meanwhile; nullptr when a
    // read failed (the file's errorString() says why) or no memory was left.
    static std::unique_ptr<const Lesepuffer> lies(QFile& datei);

    ~Lesepuffer();
    Lesepuffer(const Lesepuffer&) = delete;
    Lesepuffer& operator=(const Lesepuffer&) = delete;

    const char* daten() const { return daten_; }
    qsizetype groesse() const { return groesse_; }
    QByteArrayView text() const { return QByteArrayView(daten_, groesse_); }
    // The same bytes as a QByteArray that does not copy them: valid only while this lives.
    QByteArray alsByteArray() const { return QByteArray::fromRawData(daten_, groesse_); }

    // From this size on the memory is mapped and asks for huge pages.
    static constexpr qsizetype abbildAb = qsizetype(4) << 20;

private:
    Lesepuffer() = default;
    // Room for at least `kapazitaet` bytes, what was read so far kept.
    bool vergroessere(qsizetype kapazitaet);
    void gibFrei();

    char* daten_ = nullptr;
    qsizetype groesse_ = 0;
    qsizetype kapazitaet_ = 0;
    void* abbild_ = nullptr; // the mapping behind daten_, or nullptr for the heap
    size_t abbildLaenge_ = 0;
};

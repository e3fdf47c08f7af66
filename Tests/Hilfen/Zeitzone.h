#pragma once

#include <QByteArray>

// Sets the process's local time zone (TZ) for a test and restores it afterwards.
class Zeitzone {
public:
    explicit Zeitzone(const char* zone);
    ~Zeitzone();
    Zeitzone(const Zeitzone&) = delete;
    Zeitzone& operator=(const Zeitzone&) = delete;

private:
    bool hatteWert_;
    QByteArray vorher_;
};

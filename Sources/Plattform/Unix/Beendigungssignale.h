#pragma once

#include <QObject>

#include <memory>

class QSocketNotifier;

// Turns SIGTERM and SIGINT into a normal end of the event loop, so that what is undone
// at shut-down (the lowered output volume, for one) is undone on a logout or Ctrl+C
// too. One instance per process, made on the main thread after the application object.
class Beendigungssignale final : public QObject {
    Q_OBJECT
public:
    explicit Beendigungssignale(QObject* parent = nullptr);
    ~Beendigungssignale() override;

private:
    std::unique_ptr<QSocketNotifier> melder_;
};

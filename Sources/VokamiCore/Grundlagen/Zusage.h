#pragma once

#include <QCoreApplication>
#include <QPointer>
#include <QTimer>

#include <chrono>
#include <coroutine>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

// A one-shot promise that a main-thread coroutine can await with a deadline:
//     auto text = co_await finale.warte(6000ms);   // nullopt on time-out
// erfuelle() may be called from any thread; only the first call counts. Waiters are
// always resumed on the main thread through the event loop, never inside erfuelle(). A
// deadline ends with its wait: a wait fulfilled in time leaves no timer behind to wake the
// program later.
template <typename T> class Zusage {
public:
    Zusage()
        : z_(std::make_shared<Zustand>()) {}

    bool erfuelle(T wert) const {
        std::vector<Wartender> wecken;
        {
            std::lock_guard lock(z_->sperre);
            if (z_->wert) return false;
            z_->wert = std::move(wert);
            wecken.swap(z_->wartende);
        }
        for (auto& w : wecken)
            QMetaObject::invokeMethod(
                QCoreApplication::instance(),
                [griff = w.griff, frist = w.frist] {
                    delete frist.data();
                    griff.resume();
                },
                Qt::QueuedConnection);
        return true;
    }

    bool erfuellt() const {
        std::lock_guard lock(z_->sperre);
        return z_->wert.has_value();
    }

    std::optional<T> wert() const {
        std::lock_guard lock(z_->sperre);
        return z_->wert;
    }

    // Must be awaited on the main thread.
    auto warte(std::chrono::milliseconds frist) const { return Warter{z_, frist}; }

private:
    struct Wartender {
        quint64 nummer;
        std::coroutine_handle<> griff;
        QPointer<QTimer> frist; // main thread only
    };
    struct Zustand {
        std::mutex sperre;
        std::optional<T> wert;
        std::vector<Wartender> wartende;
        quint64 naechsteNummer = 0;
    };

    struct Warter {
        std::shared_ptr<Zustand> z;
        std::chrono::milliseconds frist;

        bool await_ready() const {
            std::lock_guard lock(z->sperre);
            return z->wert.has_value();
        }
        bool await_suspend(std::coroutine_handle<> griff) {
            auto* uhr = new QTimer(QCoreApplication::instance());
            uhr->setSingleShot(true);
            quint64 nummer = 0;
            {
                std::lock_guard lock(z->sperre);
                if (z->wert) {
                    delete uhr;
                    return false;
                }
                nummer = z->naechsteNummer++;
                z->wartende.push_back({nummer, griff, uhr});
            }
            std::weak_ptr<Zustand> schwach = z;
            QObject::connect(uhr, &QTimer::timeout, uhr, [uhr, schwach, nummer] {
                uhr->deleteLater();
                auto zustand = schwach.lock();
                if (!zustand) return;
                std::coroutine_handle<> faellig;
                {
                    std::lock_guard lock(zustand->sperre);
                    auto& w = zustand->wartende;
                    for (auto it = w.begin(); it != w.end(); ++it) {
                        if (it->nummer == nummer) {
                            faellig = it->griff;
                            w.erase(it);
                            break;
                        }
                    }
                }
                if (faellig) faellig.resume();
            });
            uhr->start(frist);
            return true;
        }
        std::optional<T> await_resume() const {
            std::lock_guard lock(z->sperre);
            return z->wert;
        }
    };

    std::shared_ptr<Zustand> z_;
};

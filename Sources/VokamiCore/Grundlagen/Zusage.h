#pragma once

#include <QCoreApplication>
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
// always resumed on the main thread through the event loop, never inside erfuelle().
template <typename T> class Zusage {
public:
    Zusage()
        : z_(std::make_shared<Zustand>()) {}

    bool erfuelle(T wert) const {
        std::vector<std::coroutine_handle<>> wecken;
        {
            std::lock_guard lock(z_->sperre);
            if (z_->wert) return false;
            z_->wert = std::move(wert);
            for (auto& w : z_->wartende)
                wecken.push_back(w.griff);
            z_->wartende.clear();
        }
        for (auto griff : wecken)
            QMetaObject::invokeMethod(
                QCoreApplication::instance(), [griff] { griff.resume(); }, Qt::QueuedConnection);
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
            quint64 nummer = 0;
            {
                std::lock_guard lock(z->sperre);
                if (z->wert) return false;
                nummer = z->naechsteNummer++;
                z->wartende.push_back({nummer, griff});
            }
            std::weak_ptr<Zustand> schwach = z;
            QTimer::singleShot(frist, QCoreApplication::instance(), [schwach, nummer] {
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
            return true;
        }
        std::optional<T> await_resume() const {
            std::lock_guard lock(z->sperre);
            return z->wert;
        }
    };

    std::shared_ptr<Zustand> z_;
};

#include "VokamiCore/Dienste/GroqVerbindung.h"

#include <QCoreApplication>
#include <QNetworkAccessManager>

#include <gtest/gtest.h>

namespace {

// Qt's HTTP thread tidies up after an aborted request asynchronously; ending the program
// straight after one left its objects behind for the leak checker. The shared client is
// therefore ended while the event loop can still finish that work.
class NetzUmgebung : public ::testing::Environment {
public:
    void TearDown() override {
        delete GroqVerbindung::geteilteSession();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
};

[[maybe_unused]] auto* const umgebung = ::testing::AddGlobalTestEnvironment(new NetzUmgebung);

} // namespace

#pragma once

#include <QProcessEnvironment>
#include <QStringList>

// A test that must mount, or needs a network of its own, runs itself again in namespaces of its
// own (unshare), where what it changes stays unseen by the machine and the other tests; that
// run's outcome is the test's. Where the system allows no such namespace the test is skipped,
// with the reason.
namespace EigenerNamensraum {

// True in the run inside the namespaces. Else the current test runs again there (unshare with
// `schalter`, `umgebung` added to the environment), its outcome is reported here, and false
// tells the caller to return.
bool hierDrin(const QStringList& schalter, const QProcessEnvironment& umgebung = {});

} // namespace EigenerNamensraum

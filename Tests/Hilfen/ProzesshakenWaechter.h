#pragma once

#include <gtest/gtest.h>

// Fails the test that leaves a process-wide hook installed (the secret store, the token
// and device sources, the end on a lost display) and removes it, so no test runs with
// another test's hook. The interface language a test set is forgotten as well, quietly:
// the next test starts with the stored one. Both test mains register it.
class ProzesshakenWaechter : public ::testing::EmptyTestEventListener {
public:
    void OnTestEnd(const ::testing::TestInfo& test) override;
};

#pragma once

#include <gtest/gtest.h>

// Fails the test that leaves a process-wide hook installed (the secret store, the token
// and device sources, the end on a lost display) and removes it, so no test runs with
// another test's hook. Both test mains register it.
class ProzesshakenWaechter : public ::testing::EmptyTestEventListener {
public:
    void OnTestEnd(const ::testing::TestInfo& test) override;
};

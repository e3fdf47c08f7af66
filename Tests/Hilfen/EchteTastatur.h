#pragma once

#include "Hilfen/XSenke.h"
#include "Hilfen/XTastatur.h"
#include "Hilfen/XvfbSitzung.h"
#include "Plattform/X11/EigeneEingabe.h"

#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <memory>

class X11Tastenlauscher;

// A user at the keyboard of an X server of the test's own, for the tests of the key
// listener: XTest is the keyboard, a plain focused window the application that has it
// (it records every key that reaches it), and `eigene` marks the program's own input.
class EchteTastatur : public ::testing::Test {
protected:
    void SetUp() override;

    int kc(const char* keysym) const { return tastatur->keycode(keysym); }
    // Presses the keys in order and releases them in reverse.
    void akkord(std::initializer_list<const char*> tasten);
    // Runs the key steps, then waits until the listener has handled `ereignisse` more
    // events and its reports have reached the main thread; false when they did not.
    static bool bisVerarbeitet(const X11Tastenlauscher& lauscher, int ereignisse,
                               const std::function<void()>& schritte);

    XvfbSitzung x;
    EigeneEingabe eigene;
    std::unique_ptr<XSenke> senke;
    std::unique_ptr<XTastatur> tastatur;
};

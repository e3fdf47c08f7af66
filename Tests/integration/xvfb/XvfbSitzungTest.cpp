#include "Hilfen/XvfbSitzung.h"

#include <gtest/gtest.h>

// Xlib defines macros (None, Bool, Status) that break other headers: include it last.
#include <X11/Xlib.h>

// Two servers side by side get different displays and both accept clients.
TEST(XvfbSitzung, ZweiParallelMitFensterManager) {
    XvfbSitzung a({.fensterManager = true, .setzeDisplay = false});
    XvfbSitzung b({.setzeDisplay = false});
    ASSERT_TRUE(a.laeuft());
    ASSERT_TRUE(b.laeuft());
    EXPECT_NE(a.display(), b.display());
    for (const auto* s : {&a, &b}) {
        Display* d = XOpenDisplay(s->display().toLatin1().constData());
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(DisplayWidth(d, 0), 1280);
        XCloseDisplay(d);
    }
}

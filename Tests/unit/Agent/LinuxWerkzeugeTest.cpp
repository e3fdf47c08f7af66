#include "Vokami/Agent/LinuxWerkzeuge.h"

#include "Fakes/FakeBarrierefreiheit.h"
#include "Fakes/FakeEinfueger.h"
#include "Fakes/FakeFrontanwendung.h"
#include "Fakes/FakeZwischenablage.h"
#include "Vokami/Agent/Werkzeugausstattung.h"

#include <gtest/gtest.h>

// Every row of the capability groups has its tool, made under the row's name: a missing
// or misnamed registration would silently leave the tool out of every run.
TEST(LinuxWerkzeuge, JedeZeileHatIhrWerkzeug) {
    FakeBarrierefreiheit ax;
    FakeFrontanwendung front;
    FakeZwischenablage ablage;
    FakeEinfueger einfueger;
    const auto fabriken = LinuxWerkzeuge::fabriken(
        {ax, front, ablage, einfueger, nullptr, [](const QUrl&) { return true; }});
    QStringList zeilen;
    for (const auto& z : Werkzeugausstattung::plattformZeilen())
        zeilen << QString::fromLatin1(z.name);
    QStringList namen = fabriken.keys();
    namen.sort();
    zeilen.sort();
    EXPECT_EQ(namen, zeilen);
    for (auto it = fabriken.cbegin(); it != fabriken.cend(); ++it) {
        const Werkzeug w = it.value()(Werkzeugumfeld{});
        EXPECT_EQ(w.name, it.key());
        EXPECT_EQ(w.schema["function"].toObject()["name"].toString(), it.key());
        EXPECT_FALSE(w.istTerminal()) << it.key().toStdString();
    }
}

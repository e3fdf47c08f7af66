#include "Hilfen/BildVergleich.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// An approved picture "bild" of one colour in the folder ref; null when it cannot be saved.
QImage approbiert(const QString& ref) {
    QImage referenz(100, 100, QImage::Format_ARGB32_Premultiplied);
    referenz.fill(QColor(40, 80, 120));
    QDir().mkpath(ref);
    return referenz.save(ref + "/bild.png") ? referenz : QImage();
}

} // namespace

// The comparator passes small channel noise, fails a visible change and leaves the
// rendered picture and a diff image behind for the failure.
TEST(BildVergleich, ToleranzUndDiffBild) {
    if (qEnvironmentVariable("VOKAMI_REFERENZEN_SCHREIBEN") == "1") GTEST_SKIP();
    QTemporaryDir ordner;
    const QString ref = ordner.filePath("ref"), aus = ordner.filePath("aus");
    const QImage referenz = approbiert(ref);
    ASSERT_FALSE(referenz.isNull());

    QImage rauschen = referenz;
    for (int x = 0; x < 100; ++x)
        rauschen.setPixel(x, x, qRgb(46, 86, 126)); // within 8 per channel
    rauschen.setPixel(0, 99, qRgb(255, 0, 0));      // one pixel: below the allowed share
    EXPECT_TRUE(BildVergleich::pruefe(rauschen, "bild", {}, ref, aus).gleich);

    QImage geaendert = referenz;
    QPainter(&geaendert).fillRect(10, 10, 5, 5, Qt::white);
    const auto e = BildVergleich::pruefe(geaendert, "bild", {}, ref, aus);
    EXPECT_FALSE(e.gleich);
    EXPECT_TRUE(QFile::exists(aus + "/bild.diff.png"));
    EXPECT_TRUE(QFile::exists(aus + "/bild.ist.png"));
    EXPECT_EQ(QImage(aus + "/bild.diff.png").pixel(12, 12), qRgb(255, 0, 0));

    EXPECT_FALSE(BildVergleich::pruefe(referenz.scaled(50, 50), "bild", {}, ref, aus).gleich);
    EXPECT_FALSE(BildVergleich::pruefe(referenz, "fehlt", {}, ref, aus).gleich);
}

// Writing a reference is never a pass at the same time: a run with the variable set must
// not turn every picture test green.
TEST(BildVergleich, SchreibenIstKeinBestehen) {
    if (qEnvironmentVariable("VOKAMI_REFERENZEN_SCHREIBEN") == "1") GTEST_SKIP();
    QTemporaryDir ordner;
    const QString ref = ordner.filePath("ref"), aus = ordner.filePath("aus");
    qputenv("VOKAMI_REFERENZEN_SCHREIBEN", "1");
    QImage bild(20, 10, QImage::Format_ARGB32_Premultiplied);
    bild.fill(QColor(200, 30, 30));
    const auto e = BildVergleich::pruefe(bild, "neu", {}, ref, aus);
    qunsetenv("VOKAMI_REFERENZEN_SCHREIBEN");
    EXPECT_FALSE(e.gleich);
    EXPECT_EQ(QImage(ref + "/neu.png").convertToFormat(QImage::Format_ARGB32_Premultiplied), bild);
    EXPECT_TRUE(BildVergleich::pruefe(bild, "neu", {}, ref, aus).gleich);
}

// Approving a suite rewrites only the pictures that fail: one within the tolerance keeps its
// approved file byte for byte, one beyond it is replaced.
TEST(BildVergleich, SchreibenNurWasAbweicht) {
    if (qEnvironmentVariable("VOKAMI_REFERENZEN_SCHREIBEN") == "1") GTEST_SKIP();
    QTemporaryDir ordner;
    const QString ref = ordner.filePath("ref"), aus = ordner.filePath("aus");
    const QImage referenz = approbiert(ref);
    ASSERT_FALSE(referenz.isNull());
    const auto inhalt = [&] {
        QFile f(ref + "/bild.png");
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    const QByteArray vorher = inhalt();

    QImage rauschen = referenz;
    for (int x = 0; x < 100; ++x)
        rauschen.setPixel(x, x, qRgb(41, 80, 120)); // 1/255 in a hundred pixels
    QImage geaendert = referenz;
    QPainter(&geaendert).fillRect(10, 10, 5, 5, Qt::white);

    qputenv("VOKAMI_REFERENZEN_SCHREIBEN", "1");
    const auto gleich = BildVergleich::pruefe(rauschen, "bild", {}, ref, aus);
    const QByteArray nachGleich = inhalt();
    const auto anders = BildVergleich::pruefe(geaendert, "bild", {}, ref, aus);
    qunsetenv("VOKAMI_REFERENZEN_SCHREIBEN");

    EXPECT_TRUE(gleich.gleich) << gleich.meldung.toStdString();
    EXPECT_EQ(nachGleich, vorher);
    EXPECT_FALSE(anders.gleich);
    EXPECT_EQ(QImage(ref + "/bild.png").convertToFormat(QImage::Format_ARGB32_Premultiplied),
              geaendert);
    EXPECT_FALSE(QFile::exists(aus + "/bild.diff.png"));
}

// The real program when its X server dies under it (an X crash, a logout): it ends by itself
// without a crash or a sanitizer finding, with the exit status of an orderly end, a line in
// its log, and a setting changed just before on disk. Several runs: which of its threads
// meets the dead connection first differs from run to run.
#include "EchtesProgramm.h"
#include "Hilfen/Warten.h"

namespace {

class XVerlust : public EchtesProgramm, public ::testing::WithParamInterface<int> {};

} // namespace

TEST_P(XVerlust, ProgrammEndetGeordnet) {
    vorlage->setzeBool(QStringLiteral("dsgvoModus"), true);
    starte();
    const Fenster panel = oeffneStatusPanel();
    ASSERT_NE(panel.id, 0u) << logText().toStdString();
    // The switch writes as it flips; the server goes once the panel shows the flip, before
    // the test looks at the file.
    const QRect schalter = imStatusPanel(StatusPanelZiel::fast).toAlignedRect();
    const QImage vorher = warteAufRuhe(panel, schalter);
    ASSERT_NO_FATAL_FAILURE(klickeImStatusPanel(panel, StatusPanelZiel::fast));
    ASSERT_TRUE(warteBis([&] { return bild(panel, schalter) != vorher; }, frist))
        << logText().toStdString();
    x.brichAb();

    const std::optional<int> status = vokami.warteAufEnde(120000);
    ASSERT_TRUE(status.has_value())
        << "kein geordnetes Ende\n"
        << vokami.fehlerausgabe().toStdString() << logText().toStdString();
    EXPECT_EQ(*status, 0) << vokami.fehlerausgabe().toStdString();
    EXPECT_EQ(vokami.sanitizerBericht(), QString());
    EXPECT_TRUE(logText().contains(QLatin1String("X-Verbindung verloren")))
        << logText().toStdString();
    EXPECT_EQ(einstellung(QStringLiteral("dsgvoModus")), QJsonValue(false))
        << logText().toStdString();
}

INSTANTIATE_TEST_SUITE_P(FuenfLaeufe, XVerlust, ::testing::Range(0, 5));

#pragma once

#include <QByteArray>
#include <QByteArrayView>

#include <functional>
#include <initializer_list>
#include <optional>

// The multipart/form-data body of one quality sample: the part "record" (JSON), then
// optionally "audio" (audio.wav) and "screenshot" (screenshot.png), always in that order,
// built in memory in one buffer.
namespace QAMultipart {

QByteArray baue(const QByteArray& recordJSON, const std::optional<QByteArray>& audio,
                const std::optional<QByteArray>& screenshot, const QByteArray& grenze);

// "vokamiQA" and a number from 1 to 999999 (zufall draws it), drawn again while "--" and
// the boundary occur in any of the contents, since that would cut a part short. Empty
// when no free boundary turned up within a bounded number of draws.
QByteArray waehleGrenze(std::initializer_list<QByteArrayView> inhalte,
                        const std::function<quint32()>& zufall);

// A uniform draw from 1 to 999999 with the system's generator.
quint32 zufallsZahl();

} // namespace QAMultipart

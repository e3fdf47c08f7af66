/*
 * Opens a zip archive over bytes in memory, lists its entries once and then hands out their
 * contents by name. The open step builds the entry list and gives up on the first entry whose name
 * or size is unknown, so an archive object that exists has a full list. Contents come through a
 * reader that owns one libzip file handle; reading a whole entry is a capped loop over such a
 * reader. Readers work through the archive's handle, so the archive must outlive their use.
 */
#include "VokamiCore/Aktualisierung/UpdateArchiv.h"

#include <zip.h>

#include <sys/stat.h>

namespace {

class ZipEintragsleser final : public Eintragsleser {
public:
    explicit ZipEintragsleser(zip_file_t* datei)
        : datei_(datei) {}
    ~ZipEintragsleser() override { zip_fclose(datei_); }

    // libzip reports errors as a negative count and the end of the entry as 0, which fits the
    // interface directly.
    qint64 lies(char* puffer, qint64 max) override {
        const zip_int64_t n = zip_fread(datei_, puffer, static_cast<zip_uint64_t>(max));
        return n < 0 ? -1 : static_cast<qint64>(n);
    }

private:
    zip_file_t* datei_;
};

// On Unix the upper 16 bits of the attributes hold the file mode: 0100644 is a regular file,
// 0120777 a symlink and refused. A mode without type bits counts as regular. A trailing slash
// marks a directory whatever the attributes say.
bool istRegulaer(zip_t* z, zip_uint64_t index, const char* name) {
    const QByteArray n(name);
    if (n.endsWith('/')) return false;
    zip_uint8_t system = 0;
    zip_uint32_t attribute = 0;
    if (zip_file_get_external_attributes(z, index, 0, &system, &attribute) != 0) return false;
    if (system == ZIP_OPSYS_UNIX) {
        const mode_t art = (attribute >> 16) & S_IFMT;
        return art == 0 || art == S_IFREG;
    }
    // MS-DOS attributes: 0x10 marks a directory.
    return (attribute & 0x10) == 0;
}

} // namespace

std::unique_ptr<UpdateArchiv> UpdateArchiv::oeffne(QByteArray daten) {
    std::unique_ptr<UpdateArchiv> archiv(new UpdateArchiv);
    archiv->daten_ = std::move(daten);
    zip_error_t fehler;
    zip_error_init(&fehler);
    // The 0 tells libzip not to free the buffer. It does not copy it either, so the source is
    // built on daten_, which lives as long as the archive, and not on the parameter.
    zip_source_t* quelle = zip_source_buffer_create(
        archiv->daten_.constData(), static_cast<zip_uint64_t>(archiv->daten_.size()), 0, &fehler);
    if (!quelle) {
        zip_error_fini(&fehler);
        return nullptr;
    }
    archiv->zip_ = zip_open_from_source(quelle, ZIP_RDONLY | ZIP_CHECKCONS, &fehler);
    zip_error_fini(&fehler);
    // Only a successful open takes over the source; after a failed one it still has to be freed
    // here.
    if (!archiv->zip_) {
        zip_source_free(quelle);
        return nullptr;
    }
    const zip_int64_t anzahl = zip_get_num_entries(archiv->zip_, 0);
    for (zip_int64_t i = 0; i < anzahl; ++i) {
        zip_stat_t st;
        zip_stat_init(&st);
        const auto index = static_cast<zip_uint64_t>(i);
        if (zip_stat_index(archiv->zip_, index, 0, &st) != 0 || !(st.valid & ZIP_STAT_NAME) ||
            !(st.valid & ZIP_STAT_SIZE))
            return nullptr;
        Eintrag e;
        e.name = QString::fromUtf8(st.name);
        e.groesse = static_cast<qint64>(st.size);
        e.regulaer = istRegulaer(archiv->zip_, index, st.name);
        archiv->eintraege_.append(e);
    }
    return archiv;
}

UpdateArchiv::~UpdateArchiv() {
    // The destructor body runs before the members go, so libzip lets go of daten_ while it still
    // exists. Discarding closes without writing.
    if (zip_) zip_discard(zip_);
}

// The limit applies to the bytes really read, not to the size the directory claims. With a limit
// of 1024, an entry of 1024 bytes is returned and one of 1025 gives nullopt; memory stays within
// the limit plus one 16384-byte piece.
std::optional<QByteArray> UpdateArchiv::liesGanz(const QString& name, qint64 hoechstens) {
    auto leser = oeffneEintrag(name);
    if (!leser) return std::nullopt;
    QByteArray inhalt;
    char puffer[16384];
    for (;;) {
        const qint64 n = leser->lies(puffer, sizeof puffer);
        if (n < 0) return std::nullopt;
        if (n == 0) return inhalt;
        inhalt.append(puffer, n);
        if (inhalt.size() > hoechstens) return std::nullopt;
    }
}

std::unique_ptr<Eintragsleser> UpdateArchiv::oeffneEintrag(const QString& name) {
    const QByteArray n = name.toUtf8();
    const zip_int64_t index = zip_name_locate(zip_, n.constData(), ZIP_FL_ENC_GUESS);
    if (index < 0) return nullptr;
    zip_file_t* datei = zip_fopen_index(zip_, static_cast<zip_uint64_t>(index), 0);
    if (!datei) return nullptr;
    return std::make_unique<ZipEintragsleser>(datei);
}
